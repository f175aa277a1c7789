/*
 * Turns the chosen kind and tileset picture into a level block and puts it into a cell through the
 * edit history. Keys select a kind, block() builds the value to store, and paint() applies it and
 * words the message for the caller to print.
 */
#include "game/Brush.h"

#include <string>

std::optional<Brush::Kind> Brush::kindForKey(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Num1:
    case sf::Keyboard::Numpad1: return Kind::Block;
    case sf::Keyboard::Num2:
    case sf::Keyboard::Numpad2: return Kind::Platform;
    case sf::Keyboard::Num3:
    case sf::Keyboard::Numpad3: return Kind::Decoration;
    case sf::Keyboard::Num4:
    case sf::Keyboard::Numpad4: return Kind::Eraser;
    default: return std::nullopt;
    }
}

const char* Brush::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Block: return "block";
    case Kind::Platform: return "platform";
    case Kind::Decoration: return "decoration";
    case Kind::Eraser: return "eraser";
    }
    return "";
}

LevelBlock Brush::block() const
{
    switch (kind) {
    case Kind::Block: return LevelBlock("Block", tileX, tileY, true, false);
    case Kind::Platform: return LevelBlock("Platform", tileX, tileY, false, true);
    case Kind::Decoration: return LevelBlock("Decoration", tileX, tileY, false, false);
    case Kind::Eraser: break;
    }
    // The eraser's block ignores tileX and tileY, so erased cells are alike whatever picture was
    // last chosen.
    return LevelBlock("Empty", 0, 0, false, false);
}

bool Brush::isDefault() const
{
    return kind == Kind::Block && tileX == defaultTileX && tileY == defaultTileY;
}

std::string Brush::paint(Level& level, EditHistory& history, int x, int y) const
{
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    if (kind == Kind::Eraser) {
        // Erasing what is already the empty block is no edit and says nothing.
        return history.setBlock(level, x, y, block()) ? "Erased at: " + at : "";
    }
    // Tested after the eraser's branch, which must still reach such cells. It holds for the
    // one-way brush too: a platform has to be erased before it can get another picture.
    if (level.getBlock(x, y).name == "Platform")
        return "";
    history.setBlock(level, x, y, block());
    // The solid block keeps the editor's first message, whatever its picture.
    switch (kind) {
    case Kind::Platform: return "One-way platform added at: " + at;
    case Kind::Decoration: return "Decoration added at: " + at;
    default: return "Platform added at: " + at;
    }
}
