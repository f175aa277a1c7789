#pragma once

#include "editor/BrushKind.h"
#include "editor/CellClip.h"
#include "editor/CellRegion.h"
#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <cstddef>

// One change of the level's cells as the editor makes it, all of them taken
// by LevelDocument::paint: cells laid over an area, a clip of one cell (a
// brush) into every cell of it, a larger clip (a stamp, a move's cells) over
// the area it covers. A cell changes only where the rule lets the new block
// change what the cell holds; copied cells named "Empty" leave what is below.
struct Paint {
    // Where the change goes in the history.
    enum class Step {
        OfTheStroke, // into the stroke the mouse holds, undone with the rest of it
        OfItsOwn,    // a step of its own: a rectangle, a fill, a move, a cut
    };

    // The brush at one cell, as a stroke paints it; the cell says the kind's line.
    static Paint stroke(const CellClip& brush, const BrushKind& kind, sf::Vector2i cell);
    // The brush over every cell of a rectangle, or of a region, as one step.
    static Paint over(const CellClip& brush, BrushKind::Covers covers, const CellRect& area);
    static Paint over(const CellClip& brush, BrushKind::Covers covers, const CellRegion& region);
    // Copied cells with their top-left cell at `at`, into the stroke: they
    // go over anything but a "Platform", as the pictured brushes do.
    static Paint copiedAt(const CellClip& cells, sf::Vector2i at);
    // A move, as one step: the cells of `from` made "Empty", then `cells`
    // put down at `to` as copied cells go.
    static Paint moved(const CellClip& cells, const CellRect& from, sf::Vector2i to);

    const CellClip& cells;
    CellRect area;                      // where they go
    const CellRegion* region = nullptr; // if given, only its cells of the area
    BrushKind::Covers covers;           // which cells they may change
    bool emptyLeavesBelow = false;      // its cells named "Empty" leave what is there (copied cells)
    Step step = Step::OfTheStroke;
    const BrushKind* says = nullptr;    // a stroke's cell prints this kind's line
    CellRect lifted = CellRect();       // made "Empty" first, in the same step
};

inline Paint Paint::stroke(const CellClip& brush, const BrushKind& kind, sf::Vector2i cell)
{
    Paint paint{brush, CellRect{cell, {1, 1}}, nullptr, kind.covers};
    paint.says = &kind;
    return paint;
}

// What a paint did.
struct Painted {
    std::size_t reached = 0; // cells the rule let it paint, changed or not
    std::size_t changed = 0;
    std::size_t said = 0;    // lines printed for a stroke's cells
};
