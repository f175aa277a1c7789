// The resize right at the cap of cells. This program is built with a cap of
// 32 x 32 cells (as the fuzzers' core is), so that a level at the cap costs
// nothing to make; at the full 4096 x 4096 one level would take the best
// part of a gigabyte. Every other resize test runs on the full cap.

#include "level/EditHistory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

static_assert(Level::maxCells == 32 * 32, "this test is built with the small cap");

TEST(EditHistoryAtTheCap, AResizeToExactlyTheCapIsMadeAndOneCellMoreIsRefused)
{
    struct Case {
        const char* what;
        int width;
        int height;
        int addColumns;
        int addRows;
    };
    const Case cases[] = {
        {"the last row of a square level", 32, 31, 0, 1},
        {"the last column of a square level", 31, 32, 1, 0},
        {"the last row of a level one column wide", 1, 1023, 0, 1},
        {"the last column of a level one row high", 1023, 1, 1, 0},
        {"a column and a row at once", 31, 31, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        level.newLevel(c.width, c.height);
        EditHistory history;

        EXPECT_EQ(history.resize(level, c.addColumns, c.addRows), std::nullopt);
        EXPECT_EQ(level.width, c.width + c.addColumns);
        EXPECT_EQ(level.height, c.height + c.addRows);
        EXPECT_EQ(level.blocks.size(), static_cast<std::size_t>(Level::maxCells));

        // One step further is past the cap.
        EXPECT_NE(history.resize(level, c.addColumns, c.addRows), std::nullopt);
        EXPECT_EQ(level.width, c.width + c.addColumns);
        EXPECT_EQ(history.undoableSteps(), 1u);
    }
}
