#include "editor/StrokeTool.h"

void StrokeTool::press(ToolContext&, sf::Vector2i)
{
    // The update that pressed paints the cell through hold, as every later one does.
}

void StrokeTool::enter(ToolContext& context, const std::vector<sf::Vector2i>& path)
{
    // The cells passed on the way, as if the cursor had stopped on each; the
    // one it is on now is painted by this update's hold.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        paint(context, path[i]);
}

void StrokeTool::hold(ToolContext& context, sf::Vector2i cell)
{
    paint(context, cell);
}

void StrokeTool::release(ToolContext& context)
{
    context.document.endStroke();
}

ToolPreview StrokeTool::preview(
    const LevelDocument& document, const Brush& brush, sf::Vector2i cursor, const CellRect&) const
{
    const Level& level = document.level();
    if (!brush.over(level.getBlock(cursor.x, cursor.y)))
        return {};
    return ToolPreview::rect(CellRect{cursor, {1, 1}}.clippedTo(level.width, level.height));
}

void StrokeTool::paint(ToolContext& context, sf::Vector2i cell)
{
    const Level& level = context.document.level();
    if (cell.x < 0 || cell.y < 0 || cell.x >= level.width || cell.y >= level.height)
        return;
    LevelDocument& document = context.document;
    if (context.left && document.paint(Paint::stroke(context.brushCells, context.brush.kindRow(), cell)).said > 0)
        return;
    if (context.right) {
        static const Brush clearing = Brush::rightButton();
        static const CellClip cleared = clearing.clip();
        document.paint(Paint::stroke(cleared, clearing.kindRow(), cell));
    }
}
