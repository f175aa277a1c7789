// A level file another program rewrote while the game has it open (a text
// editor, a checkout), in the real game: the first Control+S leaves it and
// says so, the second replaces it with the level in the window.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

#include <string>

namespace e2e {
namespace {

TEST_F(GameEndToEndTest, ALevelRewrittenByAnotherProgramSurvivesTheFirstControlS)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    Level theirs = makeTestLevel();
    theirs.infoLine = "rewritten by a text editor";
    writeFile(folder.file("Test.txt"), levelText(theirs));

    size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Not saved: 'Test.txt' has changed on disk since the game last read or saved it; Control+S again "
               "replaces it",
        from);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(session->output().find("Saved level", from), std::string::npos);
    EXPECT_EQ(savedLevelText(), levelText(theirs));

    // The second replaces it with what the window shows.
    from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    Level ours = makeTestLevel();
    ours.setBlock(paintX, paintY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    EXPECT_EQ(savedLevelText(), levelText(ours));

    // The game's own file from then on: saved at once.
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX + 1, paintY));
    from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    EXPECT_EQ(session->output().find("Not saved", from), std::string::npos);
}

}
}
