// The middle-button drag in the real window: the view pans by the dragged
// amount, stays where the drag left it and stops at the level's left edge.

#include "e2e/CameraFixture.h"

namespace e2e {
namespace {

TEST_F(CameraEndToEndTest, AMiddleDragPansByTheDraggedAmount)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::Image before = lastShot;

    // Dragged 90 pixels to the left (and 30 up, where the level fits the
    // window and so cannot move): the picture follows the pointer.
    ASSERT_NO_FATAL_FAILURE(middleDrag({400, 240}, {310, 210}));
    ASSERT_NO_FATAL_FAILURE(waitForScroll(90));
    EXPECT_EQ(horizontalShift(before, lastShot, floorBand, -windowWidth, windowWidth), 90);
    // The player is drawn through the same view, and nothing was painted.
    EXPECT_EQ(findPlayer(lastShot), sf::IntRect(playerOnGroundPicture.left - 90, playerOnGroundPicture.top, 16, 16));
    EXPECT_EQ(session->output().find("added at"), std::string::npos);

    // Left alone, the view stays where the drag left it.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(30));
    EXPECT_EQ(scrollOf(lastShot), 90);

    // Back 40 to the right; then further right than the level's left edge allows.
    ASSERT_NO_FATAL_FAILURE(middleDrag({200, 240}, {240, 240}));
    ASSERT_NO_FATAL_FAILURE(waitForScroll(50));
    ASSERT_NO_FATAL_FAILURE(middleDrag({200, 240}, {400, 240}));
    ASSERT_NO_FATAL_FAILURE(waitForScroll(0));
}

}
}
