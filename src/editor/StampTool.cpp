/*
 * Puts the clip down at the press and then at every place of a grid that starts there and has the
 * clip's size as its step. The cells a drag passes are mapped to that grid by placeFor, and
 * putDown skips places already in `placed`. The release forgets them and closes the stroke.
 */
#include "editor/StampTool.h"

#include "editor/CellText.h"

#include <string>

namespace {
// Rounds toward negative infinity, so a stamp dragged up or left steps as it does down or right.
int stepsOf(int distance, int size)
{
    // With size 3, a distance of -1 gives -(3 / 3) = -1, where plain division would give 0; -3
    // gives -1 too, and -4 gives -2.
    return distance >= 0 ? distance / size : -((-distance + size - 1) / size);
}
}

void StampTool::press(ToolContext& context, sf::Vector2i cell)
{
    // An empty clip never starts a drag, which also keeps placeFor from dividing by a size of
    // zero.
    if (!context.left || !cells || cells->empty())
        return;
    dragging = true;
    start = cell;
    placed.clear();
    putDown(context, cell);
}

void StampTool::enter(ToolContext& context, const std::vector<sf::Vector2i>& path)
{
    if (!dragging)
        return;
    for (const sf::Vector2i& cell : path)
        putDown(context, placeFor(cell));
}

void StampTool::hold(ToolContext&, sf::Vector2i)
{
}

void StampTool::release(ToolContext& context)
{
    dragging = false;
    placed.clear();
    context.document.endStroke();
}

ToolPreview StampTool::preview(const LevelDocument&, const Brush&, sf::Vector2i cursor, const CellRect&) const
{
    return ToolPreview::clip(dragging ? placeFor(cursor) : cursor, cells);
}

sf::Vector2i StampTool::placeFor(sf::Vector2i cell) const
{
    const sf::Vector2i size = cells->size();
    // From a start of (10, 5) with a 4 by 3 clip, the cell (9, 9) is -1 step across and 1 down, so
    // the place is (6, 8).
    return start
        + sf::Vector2i(stepsOf(cell.x - start.x, size.x) * size.x, stepsOf(cell.y - start.y, size.y) * size.y);
}

void StampTool::putDown(ToolContext& context, sf::Vector2i at)
{
    // Recorded before the bounds check, so a place outside the level is also told only once in a
    // drag.
    if (!placed.insert({at.x, at.y}).second)
        return;
    const Level& level = context.document.level();
    const CellRect area{at, cells->size()};
    const CellRect inside = area.clippedTo(level.width, level.height);
    const std::string place = CellText::cell(at);
    if (inside.empty()) {
        context.document.say("Pasted nothing at " + place + ": the " + CellText::size(area.size) + " lie outside the level");
        return;
    }
    std::string line = "Pasted " + CellText::size(area.size) + " at " + place;
    if (inside != area)
        line += ", " + CellText::size(inside.size) + " of them inside the level";
    context.document.edit(inside.count(), Paint::Step::OfTheStroke,
        [stamp = cells, at, line](const Level&, const LevelDocument::PaintCells& paint) {
            paint(Paint::copiedAt(*stamp, at));
            return line;
        });
}

std::string StampTool::readyLine(sf::Vector2i size)
{
    return "Stamp of " + CellText::size(size) + ": a left click puts them down, Escape ends it";
}
