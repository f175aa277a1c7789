// A level file the game could not read, in the real game: it says why at
// the start, and Control+S moves the file aside to a name of its own before
// it saves the level in the window, so nothing the file held is lost.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

#include <filesystem>
#include <set>
#include <string>

namespace e2e {
namespace {

namespace fs = std::filesystem;

class LevelNotReadEndToEndTest : public GameFixture {
protected:
    // Starts the game on a Test.txt holding `text`, which names no tileset the game could read first.
    void startOn(const std::string& text)
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        writeFile(folder.file("Test.txt"), text);
        slidingTileShown = false;
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // The files beside the level whose names start with `prefix`.
    std::set<std::string> namesStartingWith(const std::string& prefix)
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            if (const std::string name = entry.path().filename().string(); name.rfind(prefix, 0) == 0)
                names.insert(name);
        return names;
    }
};

TEST_F(LevelNotReadEndToEndTest, ALevelOverTheCapSurvivesControlSBesideTheEmptyLevelSaved)
{
    const std::string text = "5000,5000\nA level of another program's\ntiles.png\nBlock,4,4,t,f:Block,4,4,t,f:\n";
    ASSERT_NO_FATAL_FAILURE(startOn(text));
    expectLine("Could not read the level in 'Test.txt': its size, 5000 x 5000 cells, is not one a level may have "
               "(at most 16777216 cells, 4096 x 4096); Control+S moves it aside before it saves",
        0);

    const size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    const std::set<std::string> aside = namesStartingWith("Test.txt.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << session->output().substr(from);
    EXPECT_NE(session->output().find("Moved the unreadable level 'Test.txt' aside to '" + *aside.begin()
                  + "'\nSaved level to Text.txt\n", from),
        std::string::npos)
        << session->output().substr(from);
    EXPECT_EQ(readFile(folder.file(*aside.begin())), text);
    // What the window held: the empty level, as the game saves one.
    EXPECT_EQ(savedLevelText(), "0,0\n\n\n");

    // The next save replaces the game's own file, as any save does.
    const size_t again = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", again);
    EXPECT_EQ(namesStartingWith("Test.txt.unreadable-"), aside);
    EXPECT_EQ(session->output().find("Moved", again), std::string::npos);
}

TEST_F(LevelNotReadEndToEndTest, AMissingLevelIsNoLevelNotRead)
{
    ASSERT_NO_FATAL_FAILURE(prepareFolder());
    fs::remove(folder.file("Test.txt"));
    slidingTileShown = false;
    ASSERT_NO_FATAL_FAILURE(startGame());
    const size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    EXPECT_EQ(session->output().find("Could not read the level"), std::string::npos) << session->output();
    EXPECT_TRUE(namesStartingWith("Test.txt.").empty());
    EXPECT_EQ(savedLevelText(), "0,0\n\n\n");
}

}
}
