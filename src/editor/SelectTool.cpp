/*
 * Lets the press decide between two drags: inside the current selection it moves the cells,
 * elsewhere it selects anew. enter and hold only follow the cursor with `corner`, and the level
 * stays as it was until release, which either stores the new rectangle or applies the move as one
 * change set. A move shows a clip of the cells taken at the press.
 */
#include "editor/SelectTool.h"

#include "editor/CellText.h"
#include "editor/RectangleTool.h"

#include <string>

void SelectTool::press(ToolContext& context, sf::Vector2i cell)
{
    if (!context.left)
        return;
    anchor = cell;
    corner = cell;
    // The old selection stays in force while a new one is dragged; release replaces it.
    if (selected && selected->contains(cell)) {
        drag = Drag::Moving;
        moving = std::make_shared<const CellClip>(CellClip::of(context.document.level(), *selected));
        return;
    }
    drag = Drag::Selecting;
}

void SelectTool::enter(ToolContext&, const std::vector<sf::Vector2i>& path)
{
    corner = path.back();
}

void SelectTool::hold(ToolContext&, sf::Vector2i cell)
{
    corner = cell;
}

void SelectTool::release(ToolContext& context)
{
    const Drag ended = drag;
    // Reset before any of the returns below, so no way out leaves a drag going on.
    drag = Drag::None;
    const Level& level = context.document.level();
    if (ended == Drag::Selecting) {
        const CellRect rect = CellRect::spanning(anchor, corner).clippedTo(level.width, level.height);
        // A drag wholly outside the level drops the selection.
        if (rect.empty()) {
            selected.reset();
            return;
        }
        selected = rect;
        context.document.say("Selected " + CellText::size(rect.size) + " at " + CellText::cell(rect.origin));
        return;
    }
    // The release of a right-button press ends here, since press left `drag` at None, and so does
    // a move whose selection was cleared on the way.
    if (ended != Drag::Moving || !selected)
        return;
    const std::shared_ptr<const CellClip> cells = std::move(moving);
    // Pressed at (3, 3) and let go at (5, 2), `by` is (2, -1), so a selection at (2, 2) goes to
    // (4, 1). A click without a move leaves no step.
    const sf::Vector2i by = corner - anchor;
    if (by == sf::Vector2i(0, 0))
        return;
    const CellRect from = *selected;
    const CellRect to = CellRect{from.origin + by, from.size};
    const CellRect inside = to.clippedTo(level.width, level.height);
    // One step: the selection cleared to "Empty", then its cells put down
    // over what the clearing left (a cell set twice takes the later block).
    auto [changes, erased] = RectangleTool::paintRect(level, Brush::eraser(), from);
    cells->putDown(level, to.origin, changes, from);
    std::string line = "Moved " + CellText::size(from.size) + " by " + CellText::cell(by);
    if (inside != to)
        line += inside.empty() ? ", all of them out of the level" : ", " + CellText::size(inside.size) + " of them inside the level";
    context.document.apply(changes, line);
    // Cells put down outside the level are lost, so the selection shrinks to the part inside.
    if (inside.empty())
        selected.reset();
    else
        selected = inside;
}

ToolPreview SelectTool::preview(const LevelDocument& document, const Brush&, sf::Vector2i cursor, const CellRect&) const
{
    const Level& level = document.level();
    switch (drag) {
    case Drag::Selecting: return ToolPreview::rect(CellRect::spanning(anchor, corner).clippedTo(level.width, level.height));
    case Drag::Moving: return ToolPreview::clip(selected->origin + corner - anchor, moving);
    case Drag::None: break;
    }
    return ToolPreview::rect(CellRect{cursor, {1, 1}}.clippedTo(level.width, level.height));
}

void SelectTool::followLevel(sf::Vector2i size, sf::Vector2i shift)
{
    if (!selected)
        return;
    // Shifted first, then clipped to the new size: with a column added at the left, a selection at
    // (2, 2) becomes one at (3, 2).
    const CellRect moved = CellRect{selected->origin + shift, selected->size}.clippedTo(size.x, size.y);
    if (moved.empty())
        selected.reset();
    else
        selected = moved;
}
