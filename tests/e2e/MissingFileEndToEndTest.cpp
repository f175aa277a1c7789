// The game started with a file it reads at start-up missing: it says so (or
// leaves it to SFML's error stream), carries on, and still ends cleanly.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

#include <filesystem>

namespace e2e {

class GameWithAMissingFileTest : public GameFixture {
protected:
    void startWithout(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        std::filesystem::remove(folder.file(name));
        slidingTileShown = name != "Test.txt" && name != "tiles.png"; // the level names the tileset
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // A command still prints its line (which also pushes out a message that
    // was written without a line end), and a close request still ends the game.
    void expectItAnswersAndEndsCleanly()
    {
        const size_t from = mark();
        session->tapKey(XK_f);
        expectLine("fps", from);
        session->requestClose();
        const auto status = session->waitForExit();
        ASSERT_TRUE(status) << "the game still runs after the close request";
        EXPECT_EQ(describeExit(*status), "exit status 0");
    }
};

namespace {

TEST_F(GameWithAMissingFileTest, WithoutTestTxtTheEditorStillGetsANewLevel)
{
    ASSERT_NO_FATAL_FAILURE(startWithout("Test.txt"));
    expectLine("Could not open file 'Test.txt'", 0);
    EXPECT_TRUE(isSky(lastShot, cellArea(0, 10))) << "tiles are drawn without a level";

    // No grid to edit until Control+N makes one. (The level names the
    // tileset, so there is none: edits are judged by their lines.)
    ASSERT_NO_FATAL_FAILURE(pointAtCell(paintX, paintY));
    session->pressButton(1);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(session->output().find("Platform added at: "), std::string::npos);
    session->tapKey(XK_n, {XK_Control_L});
    expectLine("Created new level", 0);
    expectLine("Platform added at: " + std::to_string(paintX) + "," + std::to_string(paintY), 0);
    session->releaseButton(1);

    expectItAnswersAndEndsCleanly();
}

TEST_F(GameWithAMissingFileTest, WithoutTheTilesetThePlayerStillLandsOnTheGround)
{
    ASSERT_NO_FATAL_FAILURE(startWithout("tiles.png"));
    // What a sprite over the missing picture shows is SFML's business; the
    // ground is there all the same.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    expectItAnswersAndEndsCleanly();
}

TEST_F(GameWithAMissingFileTest, WithoutThePlayerPictureTheLevelIsStillDrawn)
{
    ASSERT_NO_FATAL_FAILURE(startWithout("player.png"));
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(60)); // the player has landed by now
    EXPECT_EQ(tileMismatches(lastShot, tileset, 0, 10, 1, 0), 0) << "the ground is not drawn";
    EXPECT_FALSE(findPlayer(lastShot)) << "a player is drawn without its picture";
    expectItAnswersAndEndsCleanly();
    EXPECT_NE(session->output().find("Could not load file: 'player.png'."), std::string::npos) << session->output();
}

// SFML names the missing tileset on its error stream as the level names it:
// the terminal's commands in that name are shown, not obeyed.
TEST_F(GameWithAMissingFileTest, ATilesetNameWithTerminalCommandsIsShownEscapedOnTheErrorStream)
{
    level.tilesetFileName = "tiles\x1b]0;PWNED\x07\x1b[2J.png";
    slidingTileShown = false;
    ASSERT_NO_FATAL_FAILURE(prepareFolder());
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_NE(session->errors().find("tiles\\x1b]0;PWNED\\x07\\x1b[2J.png"), std::string::npos)
        << session->errors();
    EXPECT_EQ(session->errors().find('\x1b'), std::string::npos) << "an escape byte was printed";
    expectItAnswersAndEndsCleanly();
}

}
}
