#pragma once

#include "editor/BrushKind.h"
#include "level/EditHistory.h"
#include "level/Level.h"
#include "level/LevelBlock.h"

#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>

// What a mouse button paints: a kind of block (solid, one-way, decoration,
// the eraser, or the right button's clearing) and, for the pictured kinds,
// a tileset picture. The default brush paints exactly the crate the editor
// always painted.
class Brush {
public:
    using Kind = BrushKind::Id;

    static constexpr int defaultTileX = 4;
    static constexpr int defaultTileY = 4;

    // Keys 1 to 4 (top row or keypad) choose a kind; any other key nothing.
    static std::optional<Kind> kindForKey(sf::Keyboard::Key key);
    // Lower-case names, as the palette and the status line show them.
    static const char* kindName(Kind kind);
    // What the right button does: it takes away blocks and platforms.
    static Brush rightButton();
    // What key 4 chooses: it empties any cell.
    static Brush eraser();

    const BrushKind& kindRow() const { return BrushKind::of(kind); }
    // The block this brush puts into a cell.
    LevelBlock block() const;
    bool isDefault() const;
    // The block it leaves in a cell that holds `current`, or nothing when it
    // leaves the cell alone (a "Platform" under a pictured brush).
    std::optional<LevelBlock> over(const LevelBlock& current) const;
    // "block (4,4)", "eraser": the brush as the status line names it.
    std::string description() const;
    // Becomes the brush that paints cells like this one: its kind, and its
    // picture unless the kind has none (the picture chosen before stays).
    void pickFrom(const LevelBlock& cell);

    // What painting a cell did: whether its line is to be printed (the
    // brush painted it, or painted it again), and whether the cell changed.
    struct Painted {
        bool says = false;
        bool changed = false;
    };
    // Paints cell (x, y) as one change of the history's open stroke. A cell
    // named "Platform" is never painted over, but the eraser clears it.
    // `painted` is this brush's block(), made once by a caller that paints many cells.
    Painted paintCell(Level& level, EditHistory& history, int x, int y, const LevelBlock& painted) const;
    // The same, returning the line to print without its line end ("" when
    // nothing is to be said).
    std::string paint(Level& level, EditHistory& history, int x, int y) const;

    bool operator==(const Brush& other) const
    {
        return kind == other.kind && tileX == other.tileX && tileY == other.tileY;
    }

    Kind kind = Kind::Block;
    int tileX = defaultTileX;
    int tileY = defaultTileY;
};
