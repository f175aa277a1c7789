/*
 * Turns the mouse state of each update into calls on one tool. The first update of a stroke picks
 * the tool from the buttons and Shift, and that tool keeps the stroke until release, whatever is
 * held later. What passes from one update to the next is the active tool and the last cell; an
 * empty last cell during a stroke makes the next cell start a new line.
 */
#include "editor/EditorTools.h"

#include "editor/CellLine.h"

#include <vector>

void EditorTools::update(LevelDocument& document, const Brush& brush, std::optional<sf::Vector2i> cell,
    bool leftHeld, bool rightHeld, bool shift)
{
    if (!cell) {
        lastCell.reset();
        return;
    }
    const CellClip brushCells = brush.clip();
    ToolContext context{document, brush, brushCells, leftHeld, rightHeld};
    if (!active) {
        active = &toolFor(leftHeld, shift);
        active->press(context, *cell);
    } else if (lastCell && *cell != *lastCell) {
        std::vector<sf::Vector2i> path = CellLine::between(*lastCell, *cell);
        // The line begins with the cell the last update handed over, so only the new ones are
        // entered: going from (2, 3) to (4, 3) enters (3, 3) and (4, 3).
        path.erase(path.begin());
        active->enter(context, path);
    } else if (!lastCell) {
        active->enter(context, {*cell});
    }
    lastCell = cell;
    active->hold(context, *cell);
}

void EditorTools::release(LevelDocument& document, const Brush& brush)
{
    if (active) {
        const CellClip brushCells = brush.clip();
        ToolContext context{document, brush, brushCells, false, false};
        active->release(context);
        active = nullptr;
    }
    lastCell.reset();
    document.endStroke();
}

ToolPreview EditorTools::preview(
    const LevelDocument& document, const Brush& brush, sf::Vector2i cursor, bool shift, const CellRect& visible) const
{
    const Tool& tool = active ? *active : toolFor(true, shift);
    return tool.preview(document, brush, cursor, visible);
}

bool EditorTools::outlinesAlways(bool shift) const
{
    const Tool& tool = active ? *active : toolFor(true, shift);
    return &tool != &strokeTool;
}

Tool& EditorTools::toolFor(bool leftHeld, bool shift) const
{
    // Bound by position, so these names must keep the order of the list in the header.
    const auto [stroke, rectangle, fill, select, stamp] = registered;
    if (shift)
        return *rectangle;
    if (!leftHeld)
        return *stroke;
    switch (left) {
    case LeftTool::Fill: return *fill;
    case LeftTool::Select: return *select;
    case LeftTool::Stamp: return *stamp;
    case LeftTool::Brush: break;
    }
    return *stroke;
}

void EditorTools::startStamp(std::shared_ptr<const CellClip> cells)
{
    // A second stamp started over the first must not record Stamp as the tool to go back to, or
    // endStamp could not leave it.
    if (left != LeftTool::Stamp)
        beforeStamp = left;
    stampTool.setCells(std::move(cells));
    left = LeftTool::Stamp;
}

void EditorTools::endStamp()
{
    if (left == LeftTool::Stamp)
        left = beforeStamp;
}
