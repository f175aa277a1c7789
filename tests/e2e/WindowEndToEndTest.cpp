// The window and the scene in it: its size and title, every cell's picture,
// the sliding tile, the player running, jumping and put back, the frame-rate
// command and the close request, judged by what the window shows.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

#include <set>
#include <sstream>

namespace e2e {
namespace {

// Every frame-rate figure the loop can print: 1000 over the whole
// milliseconds of an iteration of at least 16 ms, as the stream writes a float.
std::set<std::string> possibleFrameRates()
{
    std::set<std::string> rates;
    for (int milliseconds = 16; milliseconds <= 5000; ++milliseconds) {
        std::ostringstream text;
        text << static_cast<float>(1000.0 / milliseconds);
        rates.insert(text.str());
    }
    return rates;
}

TEST_F(GameEndToEndTest, OpensA640By480WindowTitledQuillhop)
{
    EXPECT_EQ(session->client().title(session->window()), "Quillhop");
    const WindowGeometry where = session->client().geometry(session->window());
    EXPECT_EQ(where.width, 640);
    EXPECT_EQ(where.height, 480);
    EXPECT_EQ(capture().getSize(), sf::Vector2u(640, 480));
}

// The title names the level once it has been edited, with a star while the
// edits are unsaved; a level named on the command line is named from the start.
TEST_F(GameEndToEndTest, TheTitleNamesTheLevelAndMarksUnsavedEdits)
{
    const auto titleBecomes = [&](const std::string& title) {
        const bool shown = waitUntil([&] { return session->client().title(session->window()) == title; });
        EXPECT_TRUE(shown) << "the title is \"" << session->client().title(session->window()) << "\", not \"" << title
                           << "\"";
    };
    titleBecomes("Quillhop");
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    titleBecomes("Test.txt * - Quillhop");
    size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    titleBecomes("Test.txt - Quillhop");
    from = mark();
    session->tapKey(XK_z, {XK_Control_L});
    expectLine("Undo: 1 cells", from);
    titleBecomes("Test.txt * - Quillhop");

    session->requestClose();
    ASSERT_EQ(session->waitForExit(), 0);
    writeFile(folder.file("Meadow.txt"), levelText(level));
    GameSession::Options named;
    named.arguments = {"Meadow.txt"};
    ASSERT_NO_FATAL_FAILURE(startGame(named));
    titleBecomes("Meadow.txt - Quillhop");
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    titleBecomes("Meadow.txt * - Quillhop");
}

TEST_F(GameEndToEndTest, EveryCellShowsItsTilePictureOrTheSky)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::Image shot = lastShot;
    const auto player = findPlayer(shot);
    ASSERT_TRUE(player);

    // The top row belongs to the sliding tile and the player covers its own
    // cells; every other cell is checked, blocks without a picture included.
    for (int y = 1; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (cellArea(x, y).intersects(*player))
                continue;
            const LevelBlock block = level.getBlock(x, y);
            if (block.tileX == 0 && block.tileY == 0)
                EXPECT_TRUE(isSky(shot, cellArea(x, y))) << "cell " << x << "," << y << " is not all sky";
            else
                EXPECT_EQ(tileMismatches(shot, tileset, x, y, block.tileX, block.tileY), 0)
                    << "cell " << x << "," << y << " does not show tile " << block.tileX << "," << block.tileY;
        }
    }
}

TEST_F(GameEndToEndTest, TheSlidingTileMovesRightAlongTheTopRow)
{
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return slidingTileLeft(shot).has_value(); }));
    const sf::Image first = lastShot;
    const int start = *slidingTileLeft(first);
    // The whole picture, at the very top of the window.
    EXPECT_EQ(pictureMismatches(first, sf::Vector2i(start, 0), slidingTile), 0);

    // It moves on to the right (wrapping to 0 after 607).
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto now = slidingTileLeft(shot);
        return now && slidingTileSteps(start, *now) >= 20 && slidingTileSteps(start, *now) < 300;
    })) << "the sliding tile did not move on from x " << start;
}

TEST_F(GameEndToEndTest, HoldingRightRunsThePlayerToTheRight)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_TRUE(runPlayer(XK_Right, 40)) << "the player did not run 40 pixels to the right";
    // Released, it slides to a stop on the ground, further right still.
    const int reached = findPlayer(lastShot)->left;
    std::optional<sf::IntRect> previous;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        const bool still = player && previous == player;
        previous = player;
        return still;
    }));
    EXPECT_GE(previous->left, reached);
    EXPECT_EQ(previous->top, playerOnGroundPicture.top);
}

TEST_F(GameEndToEndTest, SpaceMakesThePlayerRiseAndFallBack)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    session->tapKey(XK_space);
    // A ground jump rises about 100 pixels.
    ASSERT_TRUE(waitForPicture([](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        return player && player->top <= playerOnGroundPicture.top - 50;
    })) << "the player did not rise 50 pixels";
    EXPECT_EQ(findPlayer(lastShot)->left, playerOnGroundPicture.left);
    waitForPlayerAt(playerOnGroundPicture);
}

TEST_F(GameEndToEndTest, RPutsThePlayerBackAtItsStart)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    session->pressKey(XK_Right);
    const bool ran = waitForPicture([](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        return player && player->left >= playerOnGroundPicture.left + 30;
    });
    session->releaseKey(XK_Right);
    ASSERT_TRUE(ran);

    // Y freezes the player (single-step mode), so that where R puts it stays on the screen.
    session->tapKey(XK_y);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
    session->tapKey(XK_r);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerStartPicture));
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(10));
    EXPECT_EQ(findPlayer(lastShot), playerStartPicture) << "the player moved in single-step mode";

    // Y again lets it fall to the ground below the start.
    session->tapKey(XK_y);
    waitForPlayerAt(playerOnGroundPicture);
}

TEST_F(GameEndToEndTest, FPrintsTheFrameRate)
{
    const std::set<std::string> possible = possibleFrameRates();
    bool paced = false;
    // On a busy machine an iteration may take longer than 17 ms now and then,
    // so the figure is asked for a few times.
    for (int attempt = 0; attempt < 10 && !paced; ++attempt) {
        const size_t from = mark();
        session->tapKey(XK_f);
        ASSERT_TRUE(session->waitForOutput("fps\n", from)) << session->output().substr(from);
        const std::string line = session->output().substr(from, session->output().find("fps\n", from) - from);
        ASSERT_EQ(line.rfind("Running at ", 0), 0u) << line;
        const std::string rate = line.substr(std::string("Running at ").size());
        EXPECT_EQ(possible.count(rate), 1u) << "\"" << rate << "\" is not 1000 over whole milliseconds from 16 on";
        paced = rate == "62.5" || rate == "58.8235";
    }
    EXPECT_TRUE(paced) << "never 62.5 or 58.8235 frames a second";
}

TEST_F(GameEndToEndTest, ACloseRequestEndsTheGameWithStatusZero)
{
    session->requestClose();
    const auto status = session->waitForExit();
    ASSERT_TRUE(status) << "the game still runs after the close request";
    EXPECT_EQ(describeExit(*status), "exit status 0");
}

}
}
