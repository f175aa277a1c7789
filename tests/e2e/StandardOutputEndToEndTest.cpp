// The game started with a standard output that fails it: piped into a
// program that stops reading (`quillhop | head -1`), or closed. The game
// loses its lines, and nothing else: it plays on, and Control+S keeps its
// edits. What it printed cannot be read here, so the checks watch its
// window and its level file.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

class StandardOutputEndToEndTest : public GameFixture {
protected:
    // Starts the game through bash, its standard descriptors arranged by
    // `redirections` as the game's own command line, exec'ed, would have them.
    void startWith(const std::string& redirections)
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        GameSession::Options options;
        options.program = "/bin/bash";
        options.arguments = {"-c", "exec \"$0\" " + redirections, gameBinary()};
        ASSERT_NO_FATAL_FAILURE(startGame(options));
    }

    // Holds the left button over the cell until the editor's block shows
    // there: told by the picture, as its lines may go nowhere.
    void paintSeen(int cellX, int cellY)
    {
        ASSERT_NO_FATAL_FAILURE(pointAtCell(cellX, cellY));
        session->pressButton(1);
        const bool drawn = waitForPicture([&](const sf::Image& shot) {
            return tileMismatches(shot, tileset, cellX, cellY, editorTileX, editorTileY) == 0;
        });
        session->releaseButton(1);
        ASSERT_TRUE(drawn) << "the editor's block is not drawn at " << cellX << "," << cellY
                           << "; the game " << (session->game().isRunning() ? "runs" : "has ended");
    }

    // Paints two cells, a while apart (each held for many updates, with a
    // line each), and saves: the file comes to hold both.
    void paintTwoAndSave()
    {
        ASSERT_NO_FATAL_FAILURE(paintSeen(paintX, paintY));
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(30));
        ASSERT_NO_FATAL_FAILURE(paintSeen(paintX + 2, paintY));
        session->tapKey(XK_s, {XK_Control_L});
        Level painted = makeTestLevel();
        for (const int x : {paintX, paintX + 2})
            painted.setBlock(x, paintY, LevelBlock("Block", editorTileX, editorTileY, true, false));
        const std::string expected = levelText(painted);
        EXPECT_TRUE(waitUntil([&] { return savedLevelText() == expected; }))
            << "Test.txt does not hold both painted blocks; it holds:\n" << savedLevelText();
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(10));
        EXPECT_TRUE(session->game().isRunning());
    }
};

// head takes the game's first line (the brush's, or the sound's where
// there is no audio device) and ends; every line after it is a write to a
// pipe no one reads.
TEST_F(StandardOutputEndToEndTest, PipedIntoHeadOneTheGamePlaysOnAndKeepsItsEdits)
{
    ASSERT_NO_FATAL_FAILURE(startWith("> >(exec head -1)"));
    ASSERT_NO_FATAL_FAILURE(paintTwoAndSave());
    EXPECT_EQ(countOf(session->output(), "\n"), 1) << "head printed:\n" << session->output();
}

// A descriptor closed at the start is taken by whatever the game opens
// next (the X connection), unless the game fills it first.
TEST_F(StandardOutputEndToEndTest, WithItsStandardDescriptorsClosedTheGamePlaysOnAndKeepsItsEdits)
{
    struct Case {
        const char* what;
        std::string redirections;
    };
    const std::vector<Case> cases = {
        {"standard output closed", ">&-"},
        {"all three closed", "<&- >&- 2>&-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(startWith(c.redirections));
        ASSERT_NO_FATAL_FAILURE(paintTwoAndSave());
        session.reset();
    }
}

}
}
