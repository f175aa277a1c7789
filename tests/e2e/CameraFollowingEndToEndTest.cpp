// The camera following the player in the real window, on a level wider than
// it: holding Right scrolls the tiles while the player stays in the dead zone.

#include "e2e/CameraFixture.h"

namespace e2e {
namespace {

TEST_F(CameraEndToEndTest, HoldingRightKeepsThePlayerOnScreenWhileTheTilesScroll)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::Image before = lastShot;
    int scroll = 0;
    ASSERT_NO_FATAL_FAILURE(runRightUntilScrolled(7 * cellSize, scroll));

    // The tiles moved left by the scroll, measured between the two pictures
    // themselves, and the player ran further than that, the rest on screen.
    EXPECT_EQ(horizontalShift(before, lastShot, floorBand, 0, windowWidth), scroll);
    const auto player = findPlayer(lastShot);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->top, playerOnGroundPicture.top);
    EXPECT_GE(centreOf(*player), deadZoneLeft);
    EXPECT_LE(centreOf(*player), deadZoneRight);
    // A camera that follows lags the player by the dead zone, no more.
    // It ran right, so the view left it at the dead zone's right edge.
    EXPECT_NEAR(centreOf(*player), windowWidth - windowWidth / 3, 2);
}

}
}
