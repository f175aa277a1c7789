#include "editor/RectangleTool.h"

#include "editor/CellText.h"

#include <string>

void RectangleTool::press(ToolContext& context, sf::Vector2i cell)
{
    anchor = cell;
    corner = cell;
    clears = !context.left;
}

void RectangleTool::enter(ToolContext&, const std::vector<sf::Vector2i>& path)
{
    corner = path.back();
}

void RectangleTool::hold(ToolContext&, sf::Vector2i cell)
{
    corner = cell;
}

void RectangleTool::release(ToolContext& context)
{
    if (!anchor)
        return;
    const Brush brush = clears ? Brush::rightButton() : context.brush;
    const Level& level = context.document.level();
    const CellRect rect = CellRect::spanning(*anchor, corner).clippedTo(level.width, level.height);
    anchor.reset();
    const auto [changes, line] = paintRect(level, brush, rect);
    if (!line.empty())
        context.document.apply(changes, line);
}

ToolPreview RectangleTool::preview(const LevelDocument& document, const Brush&, sf::Vector2i cursor, const CellRect&) const
{
    const CellRect rect = anchor ? CellRect::spanning(*anchor, corner) : CellRect{cursor, {1, 1}};
    return ToolPreview::rect(rect.clippedTo(document.level().width, document.level().height));
}

std::pair<ChangeSet, std::string> RectangleTool::paintRect(const Level& level, const Brush& brush, const CellRect& rect)
{
    // The brush's block made and numbered once, each cell read in place: a
    // rectangle may cover the whole of a large level.
    ChangeSet changes;
    const BlockTable::Id block = changes.add(brush.block());
    const BrushKind& kind = brush.kindRow();
    bool painted = false;
    for (int y = rect.origin.y; y < rect.end().y; ++y)
        for (int x = rect.origin.x; x < rect.end().x; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < level.width && y < level.height;
            const LevelBlock& current = inside ? level.cellAt(x, y) : Level::outside();
            if (kind.paintsOver(current)) {
                changes.set(x, y, block);
                painted = true;
            }
        }
    if (!painted)
        return {std::move(changes), ""};
    const std::string size = CellText::size(rect.size);
    if (brush.kindRow().erases())
        return {std::move(changes), "Erased " + size};
    return {std::move(changes), "Painted " + size + ": " + brush.description()};
}
