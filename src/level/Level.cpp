#include "level/Level.h"

// The grid: its size, its cap, its cells and its reshaping. Reading and
// writing its text is in LevelFile.cpp.

#include "level/CellRect.h"

#include <algorithm>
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
    return cellAt(x, y);
}

void Level::setBlock(int x, int y, LevelBlock block)
{
    if (y < 0 || x < 0 || x >= width || y >= height) {
        std::cout << "Tried to set block outside level at " << x << "," << y << std::endl;
        return;
    }
    blocks[indexOf(x, y)] = std::move(block);
}

sf::IntRect Level::getTileRect(int x, int y) const
{
    return sf::IntRect(x * tileSize, y * tileSize, tileSize, tileSize);
}

std::optional<std::string> Level::resizeRefusal(int addColumns, int addRows) const
{
    // A header with a negative size reads as a grid with no cell; there is no edge to move.
    if (width < 0 || height < 0)
        return std::string("the level has no grid (Control+N makes one)");
    const std::int64_t newWidth = static_cast<std::int64_t>(width) + addColumns;
    const std::int64_t newHeight = static_cast<std::int64_t>(height) + addRows;
    if ((addColumns < 0 && newWidth < 1) || (addRows < 0 && newHeight < 1))
        return std::string("a level keeps at least 1 x 1 cells");
    // Rows count even with no column, as they do for a new level or a read
    // (each is a line of the saved file, which could not be read back), and
    // so do columns, which would otherwise pass the range of an int.
    if (newWidth * newHeight > maxCells || newWidth > maxCells || newHeight > maxCells)
        return "a level holds at most " + std::to_string(maxCells) + " cells (4096 x 4096)";
    return std::nullopt;
}

std::vector<LevelBlock> Level::reshape(int newWidth, int newHeight, sf::Vector2i shift, std::vector<LevelBlock> fill)
{
    // The grid is rearranged in place, so adding or removing a column or a
    // row of a large level needs no second grid; only growing past the
    // vector's room moves it once. Everything that can fail to allocate
    // happens before the first cell moves, so a failure leaves the level whole.
    using Index = std::int64_t;
    const Index oldWidth = width;
    const Index oldHeight = height;
    const Index total = static_cast<Index>(newWidth) * newHeight;
    // The row-major index at either size, in 64 bits: the shifted positions
    // may lie outside the grid, where they are only compared.
    const auto indexAt = [](Index rowLength, Index x, Index y) { return y * rowLength + x; };
    // An old cell is kept when it lands inside the new grid.
    const auto kept = [&](Index x, Index y) {
        return x + shift.x >= 0 && x + shift.x < newWidth && y + shift.y >= 0 && y + shift.y < newHeight;
    };
    const auto source = [&](Index x, Index y) { return indexAt(oldWidth, x, y); };
    const auto target = [&](Index x, Index y) { return indexAt(newWidth, x + shift.x, y + shift.y); };

    // Where the kept cells land in the new grid: every new cell inside it
    // came from an old one, every one outside it is filled.
    const CellRect landed = CellRect{shift, {width, height}}.clippedTo(newWidth, newHeight);
    const Index keptCount = static_cast<Index>(landed.size.x) * landed.size.y;

    std::vector<LevelBlock> lost;
    lost.reserve(static_cast<std::size_t>(oldWidth * oldHeight - keptCount));
    if (total > static_cast<Index>(blocks.size())) {
        blocks.reserve(static_cast<std::size_t>(total));
        blocks.resize(static_cast<std::size_t>(total));
    }

    for (Index y = 0; y < oldHeight; ++y)
        for (Index x = 0; x < oldWidth; ++x)
            if (!kept(x, y))
                lost.push_back(std::move(blocks[static_cast<std::size_t>(source(x, y))]));
    // Kept cells keep their row-major order, and each moves by an amount
    // that is the same along a row and changes steadily from the first row
    // to the last. Where every one moves towards the front they are walked
    // from the front, where every one moves towards the back from the back:
    // no cell is overwritten before it moves. A cell that stays at its index
    // is not moved onto itself: that would empty its name.
    const auto moveCell = [&](Index x, Index y) {
        if (kept(x, y) && target(x, y) != source(x, y))
            blocks[static_cast<std::size_t>(target(x, y))] = std::move(blocks[static_cast<std::size_t>(source(x, y))]);
    };
    const Index firstMove = oldHeight == 0 ? 0 : target(0, 0) - source(0, 0);
    const Index lastMove = oldHeight == 0 ? 0 : target(0, oldHeight - 1) - source(0, oldHeight - 1);
    if (firstMove <= 0 && lastMove <= 0) {
        for (Index y = 0; y < oldHeight; ++y)
            for (Index x = 0; x < oldWidth; ++x)
                moveCell(x, y);
    } else if (firstMove >= 0 && lastMove >= 0) {
        for (Index y = oldHeight; y-- > 0;)
            for (Index x = oldWidth; x-- > 0;)
                moveCell(x, y);
    } else {
        // Both ways (two edges at once, never one): through a second grid.
        std::vector<LevelBlock> moved(static_cast<std::size_t>(std::max(total, Index{0})));
        for (Index y = 0; y < oldHeight; ++y)
            for (Index x = 0; x < oldWidth; ++x)
                if (kept(x, y))
                    moved[static_cast<std::size_t>(target(x, y))] = std::move(blocks[static_cast<std::size_t>(source(x, y))]);
        blocks.swap(moved);
    }
    blocks.resize(static_cast<std::size_t>(total));

    // The new grid's cells that no old cell reached, in row-major order.
    std::size_t nextFill = 0;
    for (Index y = 0; y < newHeight; ++y)
        for (Index x = 0; x < newWidth; ++x) {
            if (landed.contains({static_cast<int>(x), static_cast<int>(y)}))
                continue;
            blocks[static_cast<std::size_t>(indexAt(newWidth, x, y))]
                = nextFill < fill.size() ? std::move(fill[nextFill++]) : LevelBlock();
        }
    width = newWidth;
    height = newHeight;
    return lost;
}
