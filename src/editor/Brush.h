#pragma once

#include "editor/BrushKind.h"
#include "editor/CellClip.h"
#include "level/LevelBlock.h"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>

// What a mouse button paints: a kind of block (solid, one-way, decoration,
// the eraser, or the right button's clearing), a place of the run or a
// thing and, for the pictured kinds but the things (which have their own),
// a tileset picture. The default brush paints the editor's crate,
// "Block" with tileset picture (4, 4), solid.
class Brush {
public:
    using Kind = BrushKind::Id;

    static constexpr int defaultTileX = 4;
    static constexpr int defaultTileY = 4;

    // A kind's key (top row or keypad) chooses it; any other key nothing.
    static std::optional<Kind> kindForKey(sf::Keyboard::Key key);
    // What the right button does: it takes away blocks and platforms.
    static Brush rightButton();
    // What key 4 chooses: it empties any cell.
    static Brush eraser();

    const BrushKind& kindRow() const { return BrushKind::of(kind); }
    // The block this brush puts into a cell.
    LevelBlock block() const;
    // The tileset picture it paints: a thing's own, or the one chosen.
    sf::Vector2i picture() const;
    // The brush as the cells it puts down: a clip of one cell, its block.
    CellClip clip() const;
    bool isDefault() const;
    // The block it leaves in a cell that holds `current`, or nothing when it
    // leaves the cell alone (a "Platform" under a pictured brush).
    std::optional<LevelBlock> over(const LevelBlock& current) const;
    // "block (4,4)", "eraser": the brush as the status line names it.
    std::string description() const;
    // Becomes the brush that paints cells like this one: its kind, and its
    // picture unless the kind has none (the picture chosen before stays).
    void pickFrom(const LevelBlock& cell);

    bool operator==(const Brush& other) const
    {
        return kind == other.kind && tileX == other.tileX && tileY == other.tileY;
    }

    Kind kind = Kind::Block;
    int tileX = defaultTileX;
    int tileY = defaultTileY;
};
