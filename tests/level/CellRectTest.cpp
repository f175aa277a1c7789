/*
 * Checks the cell rectangle as an origin plus a size in cells: built from two corners, cut to a
 * grid, and asked about single cells. The first two tests compare through isRect, and their loops
 * name the failing case with a scoped trace.
 */
#include "level/CellRect.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

::testing::AssertionResult isRect(const CellRect& rect, sf::Vector2i origin, sf::Vector2i size)
{
    if (rect.origin == origin && rect.size == size)
        return ::testing::AssertionSuccess();
    // EXPECT_TRUE alone would report just "false", so the actual origin and size are put in the
    // message.
    return ::testing::AssertionFailure() << "(" << rect.origin.x << "," << rect.origin.y << ") " << rect.size.x
                                         << " x " << rect.size.y;
}

TEST(CellRect, TwoCellsSpanTheSameRectangleFromEveryCorner)
{
    // The rectangle from (2, 3) to (6, 4), both inside: 5 x 2 cells.
    const std::vector<std::pair<sf::Vector2i, sf::Vector2i>> corners = {
        {{2, 3}, {6, 4}}, {{6, 4}, {2, 3}}, {{2, 4}, {6, 3}}, {{6, 3}, {2, 4}}};
    for (const auto& [from, to] : corners) {
        SCOPED_TRACE(::testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y);
        EXPECT_TRUE(isRect(CellRect::spanning(from, to), {2, 3}, {5, 2}));
    }
    // Both ends count, so equal corners give 7 - 7 + 1 = 1 cell each way, not an empty rectangle.
    EXPECT_TRUE(isRect(CellRect::spanning({7, 7}, {7, 7}), {7, 7}, {1, 1}));
}

TEST(CellRect, ClippedToTheGridKeepsOnlyTheCellsInside)
{
    struct Case {
        const char* what;
        CellRect rect;
        // With nothing left inside, the origin is expected back at (0, 0) too, not just a zero
        // size.
        sf::Vector2i origin;
        sf::Vector2i size;
    };
    // A 10 x 8 grid.
    const std::vector<Case> cases = {
        {"inside", CellRect{{1, 2}, {3, 4}}, {1, 2}, {3, 4}},
        {"past the left and top", CellRect::spanning({-3, -2}, {1, 1}), {0, 0}, {2, 2}},
        {"past the right and bottom", CellRect::spanning({8, 6}, {12, 20}), {8, 6}, {2, 2}},
        {"over the whole grid", CellRect::spanning({-5, -5}, {50, 50}), {0, 0}, {10, 8}},
        {"the last cell", CellRect{{9, 7}, {1, 1}}, {9, 7}, {1, 1}},
        {"right of the grid", CellRect{{10, 0}, {3, 3}}, {0, 0}, {0, 0}},
        {"above the grid", CellRect{{0, -4}, {3, 4}}, {0, 0}, {0, 0}},
        {"reaching to the end of the int range", CellRect{{5, 5}, {INT_MAX, INT_MAX}}, {5, 5}, {5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the INT_MAX case origin plus size does not fit an int, yet 10 - 5 by 8 - 5 cells must
        // remain.
        EXPECT_TRUE(isRect(c.rect.clippedTo(10, 8), c.origin, c.size));
    }
    EXPECT_TRUE(CellRect::spanning({0, 0}, {3, 3}).clippedTo(0, 0).empty());
}

TEST(CellRect, ContainsTheCellsInsideOnly)
{
    const CellRect a{{2, 2}, {2, 1}};
    EXPECT_TRUE(a.contains({3, 2}));
    // Column 2 + 2 = 4 is the first one past the right edge.
    EXPECT_FALSE(a.contains({4, 2}));
    EXPECT_FALSE(a.contains({2, 3}));
}

} // namespace
