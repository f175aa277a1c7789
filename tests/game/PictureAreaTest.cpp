/*
 * Checks the rectangle of level pixels that a picture covers when made around a window's scroll
 * with a margin to spare, and whether a window at a later scroll still lies wholly inside it.
 */
#include "game/PictureArea.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

const sf::Vector2i window(640, 480);

TEST(PictureAreaTest, ReachesTheMarginBeyondEveryEdgeOfTheWindow)
{
    // The corner moves out by the margin, 1000 - 160 = 840 and -30 - 160 = -190, and the size
    // grows by it on both sides: 640 + 320 = 960, 480 + 320 = 800.
    EXPECT_EQ(PictureArea::around({1000, -30}, window, 160), (PictureArea{{840, -190}, {960, 800}}));
}

struct Scroll {
    const char* what;
    sf::Vector2i scroll;
    bool covered;
};

class PictureAreaCovers : public ::testing::TestWithParam<Scroll> {
};

// The picture made around the window at (1000, 500) with 160 pixels to spare.
TEST_P(PictureAreaCovers, OnlyAWindowWhollyInside)
{
    const PictureArea area = PictureArea::around({1000, 500}, window, 160);
    EXPECT_EQ(area.covers(GetParam().scroll, window), GetParam().covered) << GetParam().what;
}

// The picture spans x 840 to 1800 and y 340 to 1140, so the last scrolls that fit are 1800 - 640 =
// 1160 and 1140 - 480 = 660. The far scroll is so near INT_MAX that adding the window's width to
// it would overflow an int.
INSTANTIATE_TEST_SUITE_P(Scrolls, PictureAreaCovers,
    ::testing::Values(Scroll{"where it was made", {1000, 500}, true},
        Scroll{"at the left edge", {840, 500}, true}, Scroll{"a pixel past the left edge", {839, 500}, false},
        Scroll{"at the right edge", {1160, 500}, true}, Scroll{"a pixel past the right edge", {1161, 500}, false},
        Scroll{"at the top edge", {1000, 340}, true}, Scroll{"a pixel past the top edge", {1000, 339}, false},
        Scroll{"at the bottom edge", {1000, 660}, true}, Scroll{"a pixel past the bottom edge", {1000, 661}, false},
        Scroll{"at a corner", {840, 660}, true}, Scroll{"far away", {INT_MAX - 100, INT_MIN}, false}));

TEST(PictureAreaTest, AWindowLargerThanThePictureIsNeverCovered)
{
    // This picture is 660 x 500 from (-10, -10): a window of exactly that size fits, one 700 wide
    // fits at no scroll.
    const PictureArea area = PictureArea::around({0, 0}, window, 10);
    EXPECT_FALSE(area.covers({0, 0}, {700, 480}));
    EXPECT_TRUE(area.covers({-10, -10}, {660, 500}));
}

}
