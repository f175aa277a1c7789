#include "level/Level.h"

#include <iostream>
#include <stdexcept>
#include <utility>

namespace {
constexpr int tileSize = 32;
}

void Level::newLevel(int newWidth, int newHeight)
{
    const std::int64_t count = static_cast<std::int64_t>(newWidth) * newHeight;
    if (count < 0 || count > maxCells)
        throw std::length_error("level size out of range");
    // Built aside first, so a failed allocation leaves the level as it was.
    std::vector<LevelBlock> cells(static_cast<std::size_t>(count));
    blocks = std::move(cells);
    width = newWidth;
    height = newHeight;
}

LevelBlock Level::getBlock(int x, int y) const
{
    if (y < 0 || x < 0 || x >= width || y >= height)
        return LevelBlock("Boundery", 0, 0, true, false);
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
