// A player who falls out of the level, in the real window: put back at its
// start once, at rest there, the view back at the level's left edge.

#include "e2e/CameraFixture.h"

#include "level/LevelBlock.h"

#include <X11/keysym.h>

namespace e2e {
namespace {

// The wide level with a hole through the floor and everything below it,
// ahead of the player's start.
constexpr int holeFirst = 12;
constexpr int holeEnd = 18;
Level makeLevelWithAHole()
{
    Level level = makeWideLevel();
    for (int x = holeFirst; x < holeEnd; ++x)
        for (int y = floorRow; y < wideRows; ++y)
            level.setBlock(x, y, LevelBlock("Empty", 0, 0, false, false));
    return level;
}

TEST_F(CameraEndToEndTest, FallingOutOfTheLevelPutsThePlayerBackAtItsStart)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeLevelWithAHole()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));

    // Run into the hole, and let go once the player has dropped out of the window.
    const size_t from = mark();
    session->pressKey(XK_Right);
    const bool fell = waitForPicture([](const sf::Image& shot) { return !findPlayer(shot); });
    session->releaseKey(XK_Right);
    ASSERT_TRUE(fell) << "the player did not fall through the hole";

    // Step mode, then one update at a time until the game puts the player
    // back, so its picture is caught where the game put it.
    session->tapKey(XK_y);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    const std::string line = "Fell out of the level: back to the start\n";
    for (int step = 0; step < 500 && session->output().find(line, from) == std::string::npos; ++step)
        ASSERT_NO_FATAL_FAILURE(stepOnce());
    ASSERT_NE(session->output().find(line, from), std::string::npos)
        << "the game never put the player back; it printed:\n" << session->output().substr(from);
    // At (100, 100), the view back at the level's left edge.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerStartPicture));
    EXPECT_EQ(scrollOf(lastShot), 0);

    // At rest: four updates of gravity from a standstill move it straight
    // down by 0 + 1 + 1 + 2 whole pixels (each move truncated), not on at the
    // speed it fell with.
    for (int step = 0; step < 4; ++step)
        ASSERT_NO_FATAL_FAILURE(stepOnce());
    const sf::IntRect fourStepsOn(playerStartPicture.left, playerStartPicture.top + 4, 16, 16);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(fourStepsOn));

    // Free again, it lands on the floor below the start, and was put back once.
    session->tapKey(XK_y);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    EXPECT_EQ(countOf(session->output().substr(from), line), 1);
}

}
}
