#include "editor/CellLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string text(const std::vector<sf::Vector2i>& cells)
{
    std::string out;
    for (const sf::Vector2i& cell : cells)
        out += std::to_string(cell.x) + "," + std::to_string(cell.y) + " ";
    return out;
}

// Whatever the direction: both ends, each cell next to the one before
// (across a side or a corner), one cell per step along the longer axis,
// and never more than half a cell off the straight line.
::testing::AssertionResult isALine(const std::vector<sf::Vector2i>& cells, sf::Vector2i from, sf::Vector2i to)
{
    const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long dy = std::llabs(static_cast<long long>(to.y) - from.y);
    if (cells.empty() || cells.front() != from || cells.back() != to)
        return ::testing::AssertionFailure() << "ends wrong: " << text(cells);
    if (static_cast<long long>(cells.size()) != std::max(dx, dy) + 1)
        return ::testing::AssertionFailure() << cells.size() << " cells";
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const sf::Vector2i step = cells[i] - cells[i - 1];
        if (std::abs(step.x) > 1 || std::abs(step.y) > 1 || step == sf::Vector2i(0, 0))
            return ::testing::AssertionFailure() << "a gap or a repeat at cell " << i;
    }
    for (const sf::Vector2i& cell : cells) {
        // Twice the distance to the line, in cells times the line's length.
        const double cross = static_cast<double>(to.x - from.x) * (cell.y - from.y)
            - static_cast<double>(to.y - from.y) * (cell.x - from.x);
        const double length = static_cast<double>(std::max(dx, dy));
        if (length > 0 && std::abs(cross) / length > 0.5 + 1e-9)
            return ::testing::AssertionFailure() << "cell " << cell.x << "," << cell.y << " is off the line";
    }
    return ::testing::AssertionSuccess();
}

TEST(CellLine, ARowAColumnAndADiagonalAreEveryCellBetween)
{
    EXPECT_EQ(text(CellLine::between({2, 5}, {6, 5})), "2,5 3,5 4,5 5,5 6,5 ");
    EXPECT_EQ(text(CellLine::between({6, 5}, {2, 5})), "6,5 5,5 4,5 3,5 2,5 ");
    EXPECT_EQ(text(CellLine::between({1, 1}, {1, 4})), "1,1 1,2 1,3 1,4 ");
    EXPECT_EQ(text(CellLine::between({0, 3}, {3, 0})), "0,3 1,2 2,1 3,0 ");
    EXPECT_EQ(text(CellLine::between({4, 4}, {4, 4})), "4,4 ");
}

TEST(CellLine, EveryOctantIsALineWithoutGaps)
{
    // Shallow and steep slopes in each of the four quadrants, from the middle.
    const sf::Vector2i from(10, 10);
    const std::vector<sf::Vector2i> ends = {{17, 12}, {12, 17}, {8, 17}, {3, 12}, {3, 8}, {8, 3}, {12, 3}, {17, 8},
        {17, 10}, {10, 17}, {3, 10}, {10, 3}, {17, 17}, {3, 3}};
    for (const sf::Vector2i& to : ends) {
        SCOPED_TRACE(::testing::Message() << "to " << to.x << "," << to.y);
        EXPECT_TRUE(isALine(CellLine::between(from, to), from, to));
        // Backwards it passes the same number of cells.
        EXPECT_EQ(CellLine::between(to, from).size(), CellLine::between(from, to).size());
    }
}

TEST(CellLine, LongJumpsAndCellsOffTheGridAreLinesToo)
{
    // Across a whole 4096-cell level and from far left of it: the caller
    // drops the cells outside the grid, the line itself has them.
    const std::vector<std::pair<sf::Vector2i, sf::Vector2i>> jumps = {{{0, 0}, {4095, 4095}}, {{0, 4095}, {4095, 0}},
        {{-300, 5}, {20, 9}}, {{-2, -2}, {1, 1}}, {{5, -1000000}, {6, 1000000}}};
    for (const auto& [from, to] : jumps) {
        SCOPED_TRACE(::testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y);
        EXPECT_TRUE(isALine(CellLine::between(from, to), from, to));
    }
}

} // namespace
