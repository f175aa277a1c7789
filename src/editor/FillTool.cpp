#include "editor/FillTool.h"

#include "editor/FloodFill.h"

#include <string>

void FillTool::press(ToolContext& context, sf::Vector2i cell)
{
    if (!context.left)
        return;
    LevelDocument& document = context.document;
    const Level& level = document.level();
    // The region is all one block, so the brush takes all of it or none:
    // asked first, so that a click that changes nothing floods nothing.
    const LevelBlock clicked = level.getBlock(cell.x, cell.y);
    const std::optional<LevelBlock> block = context.brush.over(clicked);
    if (!block || sameBlock(*block, clicked))
        return;
    // Flooded here up to the cells a change beside the game starts from,
    // and beside the game, from the start, past them.
    std::optional<CellRegion> region = FloodFill::regionAt(level, cell, document.besideFrom() - 1);
    if (region && region->empty())
        return;
    const std::size_t reach = region ? region->count() : document.besideFrom();
    const Brush brush = context.brush;
    const CellClip cells = context.brushCells;
    const std::string kind = brush.kindRow().erases() ? "Erased " : "Filled ";
    const std::string what = brush.kindRow().erases() ? "" : ": " + brush.description();
    document.edit(reach, Paint::Step::OfItsOwn,
        [region = std::move(region), brush, cells, cell, kind, what](const Level& before, const LevelDocument::PaintCells& paint) {
            std::optional<CellRegion> flooded;
            const CellRegion& filled = region ? *region : flooded.emplace(FloodFill::regionAt(before, cell));
            paint(Paint::over(cells, brush.kindRow().covers, filled));
            return kind + std::to_string(filled.count()) + " cells" + what;
        });
}

void FillTool::enter(ToolContext&, const std::vector<sf::Vector2i>&)
{
}

void FillTool::hold(ToolContext&, sf::Vector2i)
{
}

void FillTool::release(ToolContext&)
{
}

ToolPreview FillTool::preview(
    const LevelDocument& document, const Brush& brush, sf::Vector2i cursor, const CellRect& visible) const
{
    const LevelBlock clicked = document.level().getBlock(cursor.x, cursor.y);
    const std::optional<LevelBlock> block = brush.over(clicked);
    if (!block || sameBlock(*block, clicked))
        return {};
    // Only around what the window shows: the region may be the whole of a
    // large level, and its outline is drawn only where it shows.
    return ToolPreview::region(FloodFill::regionAt(document.level(), cursor, visible));
}
