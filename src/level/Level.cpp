#include "level/Level.h"

// The grid: its size, its cap and its cells. Reading and writing its text
// is in LevelFile.cpp.

#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <utility>

std::size_t Level::cellCount(int width, int height)
{
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    // Rows count too, cells or not: each is a line of the saved file, so a
    // header of no columns and a billion rows would save a gigabyte of
    // empty lines.
    if (count < 0 || count > Level::maxCells || height > Level::maxCells)
        throw std::length_error("level size out of range");
    return static_cast<std::size_t>(count);
}

void Level::newLevel(int newWidth, int newHeight)
{
    const std::size_t count = cellCount(newWidth, newHeight);
    // Built aside first, so a failed allocation leaves the level as it was.
    std::vector<LevelBlock> cells(count);
    blocks = std::move(cells);
    width = newWidth;
    height = newHeight;
}

const LevelBlock& Level::outside()
{
    static const LevelBlock boundery("Boundery", 0, 0, true, false);
    return boundery;
}

LevelBlock Level::getBlock(int x, int y) const
{
    if (y < 0 || x < 0 || x >= width || y >= height)
        return outside();
    return blocks[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void Level::setBlock(int x, int y, LevelBlock block)
{
    if (y < 0 || x < 0 || x >= width || y >= height) {
        std::cout << "Tried to set block outside level at " << x << "," << y << std::endl;
        return;
    }
    blocks[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
        = std::move(block);
}

sf::IntRect Level::getTileRect(int x, int y) const
{
    return sf::IntRect(x * tileSize, y * tileSize, tileSize, tileSize);
}
