/*
 * Checks that update counts are printed as seconds: 63 updates of 16 milliseconds are 1.008, shown
 * as 1.01, and the largest int must not overflow.
 */
#include "run/LevelRun.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(LevelRunTest, UpdatesAreSecondsAtTheLoopsSixteenMillisecondsToTheHundredth)
{
    const std::vector<std::pair<int, const char*>> cases = {{0, "0.00"}, {1, "0.02"}, {3, "0.05"}, {62, "0.99"},
        {63, "1.01"}, {1466, "23.46"}, {6250, "100.00"}, {2147483647, "34359738.35"}};
    for (const auto& [updates, text] : cases)
        EXPECT_EQ(LevelRun::seconds(updates), text) << updates;
}

} // namespace
