// The middle-button drag in the real window: the view pans by the dragged
// amount, stays where the drag left it and stops at the level's left edge;
// and the overview, where a click moves the view.

#include "e2e/CameraFixture.h"

#include <X11/keysym.h>

#include <string>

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

// O shows the overview of the whole level in the window's corner (60 x 15
// cells at two pixels a cell: 120 x 30 pixels from 512,410); a tap on it
// moves the view to put that point of the level in the window's middle, and
// paints nothing under it. O again takes it away, and the view stays.
TEST_F(CameraEndToEndTest, AClickOnTheOverviewMovesTheViewThere)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::IntRect overview(512, 410, 120, 30);
    const auto overviewShows = [&](const sf::Image& shot) {
        // Over the level's dirt there: its sky rows, then its floor row with
        // no sky in it, right of the frame round what the view shows (its first 20 cells).
        const int right = overview.left + 2 * columns + 2;
        if (!isSky(shot, sf::IntRect(right, overview.top + 1, overview.left + overview.width - 1 - right, 2 * floorRow - 1)))
            return false;
        for (int x = right; x < overview.left + overview.width; ++x)
            if (sameColour(shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(overview.top + 2 * floorRow)), sky))
                return false;
        return true;
    };
    session->tapKey(XK_o);
    ASSERT_TRUE(waitForPicture(overviewShows)) << "O showed no overview in the corner";

    const size_t from = mark();
    ASSERT_NO_FATAL_FAILURE(pointAt(overview.left + 90, overview.top + 15));
    session->pressButton(1);
    session->releaseButton(1);
    // The middle of that pixel is the level's x 1448: the view's left edge 320 before it.
    ASSERT_NO_FATAL_FAILURE(waitForScroll(1448 - 320));
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(session->output().substr(from).find("added at"), std::string::npos) << "the click painted";

    session->tapKey(XK_o);
    // The level's dirt there again, which has no sky in it.
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        for (int x = overview.left; x < overview.left + overview.width; ++x)
            if (sameColour(shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(overview.top + 5)), sky))
                return false;
        return true;
    })) << "O again left the overview there";
    EXPECT_EQ(scrollOf(lastShot), 1448 - 320);
}

}
}
