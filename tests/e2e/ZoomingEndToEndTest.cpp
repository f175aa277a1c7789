// The wheel's zoom in the real window: towards the user it draws the level
// at a half and a quarter of its size, away it brings the tiles back around
// the cursor.

#include "e2e/CameraFixture.h"

namespace e2e {
namespace {

TEST_F(CameraEndToEndTest, TheWheelTowardsTheUserZoomsOutToSmallerTiles)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_NO_FATAL_FAILURE(pointAt(windowWidth / 2, windowHeight / 2));
    const sf::Vector2i cursor(windowWidth / 2, windowHeight / 2);

    // One notch: tiles of 16 pixels; the level, now half the window's
    // height, sits in the middle of it, its left edge at the window's.
    session->turnWheel(-1);
    int checked = 0;
    const sf::Vector2i halfOrigin(0, (windowHeight - wideRows * cellSize / 2) / 2);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, halfOrigin, 2, checked) && checked > 0
            && isBeyondTheLevel(shot, sf::IntRect(0, cellSize, windowWidth, halfOrigin.y - cellSize));
    })) << "the level is not drawn at half size";
    EXPECT_GE(checked, 40 * wideRows - 4); // the player covers up to four cells

    // Two: tiles of 8 pixels, and the whole level in the middle of the window
    // with the shade of what lies beyond it all around it.
    session->turnWheel(-1);
    const sf::Vector2i quarterOrigin(
        (windowWidth - wideColumns * cellSize / 4) / 2, (windowHeight - wideRows * cellSize / 4) / 2);
    const int levelWidth = wideColumns * cellSize / 4;
    const int levelHeight = wideRows * cellSize / 4;
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, quarterOrigin, 4, checked) && checked >= wideColumns * wideRows - 4
            && isBeyondTheLevel(shot, sf::IntRect(0, cellSize, quarterOrigin.x, windowHeight - 3 * cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(quarterOrigin.x + levelWidth, cellSize, quarterOrigin.x, windowHeight - 3 * cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(0, cellSize, windowWidth, quarterOrigin.y - cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(0, quarterOrigin.y + levelHeight, windowWidth, 2 * cellSize));
    })) << "the whole level is not drawn at a quarter of its size; " << checked << " cells showed";

    // A quarter is the smallest: a third notch changes nothing.
    session->turnWheel(-1);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    EXPECT_TRUE(levelShowsAtZoom(lastShot, level, quarterOrigin, 4, checked));

    // Away from the user, two notches bring the tiles back to their size, the
    // world point under the cursor (the level's middle) staying under it.
    session->turnWheel(2);
    const int middle = wideColumns * cellSize / 2;
    ASSERT_NO_FATAL_FAILURE(waitForScroll(middle - cursor.x));
}

}
}
