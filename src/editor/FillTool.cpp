#include "editor/FillTool.h"

#include "editor/FloodFill.h"

#include <string>

void FillTool::press(ToolContext& context, sf::Vector2i cell)
{
    if (!context.left)
        return;
    const Level& level = context.document.level();
    // The region is all one block, so the brush takes all of it or none:
    // asked first, so that a click that changes nothing floods nothing.
    const LevelBlock clicked = level.getBlock(cell.x, cell.y);
    const std::optional<LevelBlock> block = context.brush.over(clicked);
    if (!block || sameBlock(*block, clicked))
        return;
    const CellRegion region = FloodFill::regionAt(level, cell);
    if (region.empty())
        return;
    context.document.paint(Paint::over(context.brushCells, context.brush.kindRow().covers, region));
    const std::string count = std::to_string(region.count()) + " cells";
    context.document.say(
        context.brush.kindRow().erases() ? "Erased " + count : "Filled " + count + ": " + context.brush.description());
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
