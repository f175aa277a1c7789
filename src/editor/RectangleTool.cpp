/*
 * Follows a drag from its first cell to its last and changes the level only at the release, as one
 * step of the history. press sets the anchor and notes the button, enter and hold move the corner,
 * and preview shows the same clipped span that release paints.
 */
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
    const CellClip cells = brush.clip();
    // The lambda holds its own copies, so it needs nothing of the tool or the context when it
    // runs, and the clip the paint refers to lives as long as the lambda does.
    context.document.edit(rect.count(), Paint::Step::OfItsOwn,
        [brush, cells, rect](const Level&, const LevelDocument::PaintCells& paint) -> std::string {
            // No line when no cell of it takes the brush.
            if (paint(Paint::over(cells, brush.kindRow().covers, rect)).reached == 0)
                return "";
            const std::string size = CellText::size(rect.size);
            return brush.kindRow().erases() ? "Erased " + size : "Painted " + size + ": " + brush.description();
        });
}

ToolPreview RectangleTool::preview(const LevelDocument& document, const Brush&, sf::Vector2i cursor, const CellRect&) const
{
    const CellRect rect = anchor ? CellRect::spanning(*anchor, corner) : CellRect{cursor, {1, 1}};
    return ToolPreview::rect(rect.clippedTo(document.level().width, document.level().height));
}
