#include "level/Level.h"

// The grid: its size, its cap and its cells. Reading and writing its text
// is in LevelFile.cpp.

#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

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

// An empty vector with room for `count` cells. A large grid is backed by
// 2 MB pages where the system allows it: faulting in a few hundred
// megabytes of cells 4 kB at a time costs more than reading the file that
// fills them. Only a hint; the vector is an ordinary one either way.
std::vector<LevelBlock> Level::reservedGrid(std::size_t count)
{
    std::vector<LevelBlock> cells;
    cells.reserve(count);
#ifdef MADV_HUGEPAGE
    constexpr std::size_t largeGrid = std::size_t{8} << 20;
    const std::size_t bytes = count * sizeof(LevelBlock);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (bytes >= largeGrid && pageSize > 0) {
        const auto page = static_cast<std::uintptr_t>(pageSize);
        const auto data = reinterpret_cast<std::uintptr_t>(cells.data());
        const std::uintptr_t first = (data + page - 1) / page * page;
        const std::uintptr_t last = (data + bytes) / page * page;
        if (last > first)
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    return cells;
}

void Level::newLevel(int newWidth, int newHeight)
{
    const std::size_t count = cellCount(newWidth, newHeight);
    // Built aside first, so a failed allocation leaves the level as it was.
    std::vector<LevelBlock> cells = reservedGrid(count);
    cells.resize(count);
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
