/*
 * Tracks one left drag from `anchor` to `corner` and, on release, either selects the rectangle
 * between them or moves the selected cells by their difference. The press decides which, by
 * whether it fell inside the selection; preview reads the same fields to show the result
 * beforehand.
 */
#include "editor/SelectTool.h"

#include "editor/CellText.h"

#include <string>

void SelectTool::press(ToolContext& context, sf::Vector2i cell)
{
    // Without the left button `drag` stays None, and the release then does nothing.
    if (!context.left)
        return;
    anchor = cell;
    corner = cell;
    const std::optional<CellRect>& selected = context.document.selection();
    if (selected && selected->contains(cell)) {
        drag = Drag::Moving;
        pressedOn = *selected;
        // Lifted at the press: preview shows this clip and the release puts it down.
        moving = std::make_shared<const CellClip>(CellClip::of(context.document.level(), *selected));
        return;
    }
    drag = Drag::Selecting;
}

void SelectTool::enter(ToolContext&, const std::vector<sf::Vector2i>& path)
{
    // Only the end of the path matters to a rectangle or a move.
    corner = path.back();
}

void SelectTool::hold(ToolContext&, sf::Vector2i cell)
{
    corner = cell;
}

void SelectTool::release(ToolContext& context)
{
    const Drag ended = drag;
    // Reset first, so that each early return below leaves the tool idle.
    drag = Drag::None;
    const Level& level = context.document.level();
    if (ended == Drag::Selecting) {
        context.document.select(CellRect::spanning(anchor, corner));
        // Told from what the document now holds, which may be nothing, and not from the drag.
        if (const std::optional<CellRect>& rect = context.document.selection())
            context.document.say("Selected " + CellText::size(rect->size) + " at " + CellText::cell(rect->origin));
        return;
    }
    // A selection cleared while it was dragged (Escape) takes the move with it.
    if (ended != Drag::Moving || !context.document.selection())
        return;
    const std::shared_ptr<const CellClip> cells = std::move(moving);
    const sf::Vector2i by = corner - anchor;
    // A click inside the selection moves nothing and makes no edit.
    if (by == sf::Vector2i(0, 0))
        return;
    const CellRect from = *context.document.selection();
    const CellRect to = CellRect{from.origin + by, from.size};
    // A 4 by 3 selection at (2, 2) moved by (5, 0) in a level 10 wide covers columns 7 to 10.
    // Column 10 is outside, so 3 by 3 remain, and the edit counts 12 + 9 = 21 cells.
    const CellRect inside = to.clippedTo(level.width, level.height);
    std::string line = "Moved " + CellText::size(from.size) + " by " + CellText::cell(by);
    if (inside != to)
        line += inside.empty() ? ", all of them out of the level" : ", " + CellText::size(inside.size) + " of them inside the level";
    // The cells lifted and those put down.
    const std::size_t count = from.count() + inside.count();
    // The closure that selects refers to the document itself, not to this update's context.
    LevelDocument& document = context.document;
    document.edit(
        count, Paint::Step::OfItsOwn,
        [cells, from, to, line](const Level&, const LevelDocument::PaintCells& paint) {
            paint(Paint::moved(*cells, from, to.origin));
            return line;
        },
        // The selection goes with the cells once they are there.
        [&document, inside] { document.select(inside); });
}

ToolPreview SelectTool::preview(const LevelDocument& document, const Brush&, sf::Vector2i cursor, const CellRect&) const
{
    const Level& level = document.level();
    switch (drag) {
    case Drag::Selecting: return ToolPreview::rect(CellRect::spanning(anchor, corner).clippedTo(level.width, level.height));
    case Drag::Moving: {
        const std::optional<CellRect>& selected = document.selection();
        return ToolPreview::clip((selected ? *selected : pressedOn).origin + corner - anchor, moving);
    }
    case Drag::None: break;
    }
    // Idle, the cell under the cursor is outlined; outside the level the clipped rectangle is
    // empty and nothing shows.
    return ToolPreview::rect(CellRect{cursor, {1, 1}}.clippedTo(level.width, level.height));
}
