#pragma once

#include "level/EditHistory.h"
#include "level/Level.h"
#include "level/LevelBlock.h"

#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>

// What the left mouse button paints: a kind of block (solid, one-way,
// decoration, or the eraser) and, for the first three, a tileset picture.
// The default brush paints exactly the crate the editor always painted.
class Brush {
public:
    enum class Kind { Block, Platform, Decoration, Eraser };

    static constexpr int defaultTileX = 4;
    static constexpr int defaultTileY = 4;

    // Keys 1 to 4 (top row or keypad) choose a kind; any other key nothing.
    static std::optional<Kind> kindForKey(sf::Keyboard::Key key);
    // Lower-case names, as the palette and the status line show them.
    static const char* kindName(Kind kind);

    // The block this brush puts into a cell.
    LevelBlock block() const;
    bool isDefault() const;

    // Paints cell (x, y) as one change of the history's open stroke and
    // returns the line to print, without its line end ("" when the cell is
    // left alone). A cell named
    // "Platform" is never painted over, but the eraser clears it.
    std::string paint(Level& level, EditHistory& history, int x, int y) const;

    Kind kind = Kind::Block;
    int tileX = defaultTileX;
    int tileY = defaultTileY;
};
