#include "game/GameFiles.h"
#include "game/UserLevel.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A folder holding a level's own folder and an install's data folder.
class GameFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.file("levels"));
        std::filesystem::create_directories(dir.file("share"));
        // Saved before the move below; afterwards the folder to return to could no longer be asked
        // for.
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir goes away.
    void TearDown() override { std::filesystem::current_path(previousDir); }

    TempDir dir;
    std::filesystem::path previousDir;
};

TEST_F(GameFilesTest, TheDefaultIsTheCurrentFolderAsAlways)
{
    const GameFiles files(dir.file("share"));
    EXPECT_EQ(files.level(), "Test.txt");
    EXPECT_EQ(files.savedMessage(), "Saved level to Text.txt");
    writeFile(dir.file("share/tiles.png"), "x");
    EXPECT_EQ(files.tileset("tiles.png"), "tiles.png"); // not even the installed one
    EXPECT_EQ(files.tileset(""), "");
}

TEST_F(GameFilesTest, AChosenLevelsTilesetIsBesideItElseTheInstalledOne)
{
    const GameFiles files = GameFiles::forLevel("levels/cave.txt", dir.file("share"));
    EXPECT_EQ(files.level(), "levels/cave.txt");
    EXPECT_EQ(files.savedMessage(), "Saved level to levels/cave.txt");
    writeFile("tiles.png", "x"); // the current folder's is not the level's

    // Neither there: the level's folder, where a message says it was looked for.
    EXPECT_EQ(files.tileset("tiles.png"), "levels/tiles.png");
    // Installed copy first, level's copy second: written the other way round, the installed one
    // would never be seen to win.
    writeFile(dir.file("share/tiles.png"), "x");
    EXPECT_EQ(files.tileset("tiles.png"), dir.file("share") + "/tiles.png");
    writeFile("levels/tiles.png", "x");
    EXPECT_EQ(files.tileset("tiles.png"), "levels/tiles.png");
    // An absolute name comes back untouched, although no such file was created.
    EXPECT_EQ(files.tileset("/elsewhere/art.png"), "/elsewhere/art.png");
    EXPECT_EQ(files.tileset(""), "");

    // A level in the current folder, named without one.
    EXPECT_EQ(GameFiles::forLevel("mine.txt", "").tileset("tiles.png"), "tiles.png");
    EXPECT_EQ(GameFiles::forLevel("mine.txt", "").savedMessage(), "Saved level to mine.txt");
}

// Saved as another file, a level names its tileset by what finds the same
// tiles from the new file's folder: the name kept where that finds them
// (the same folder, or the installed one), else the path there.
TEST_F(GameFilesTest, ASaveAsElsewhereNamesTheTilesetSoThatTheNewFileFindsIt)
{
    std::filesystem::create_directories("levels/art");
    writeFile("levels/tiles.png", "x");
    writeFile("levels/art/rock.png", "x");
    writeFile("share/grass.png", "x");
    std::filesystem::create_directories("other");
    writeFile("other/own.png", "x");
    writeFile("levels/own.png", "y");
    struct Case {
        std::string to;
        std::string name;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"levels/copy.txt", "tiles.png", "tiles.png"},    // the same folder
        {"other/copy.txt", "tiles.png", "../levels/tiles.png"},
        {"copy.txt", "tiles.png", "levels/tiles.png"},
        {"other/deeper/copy.txt", "art/rock.png", "../../levels/art/rock.png"},
        {"other/copy.txt", "grass.png", "grass.png"},     // the installed one, found from anywhere
        {"other/copy.txt", "own.png", "../levels/own.png"}, // not the other folder's own of that name
        {"other/copy.txt", "missing.png", "missing.png"}, // nothing to find: left as it is
        {"other/copy.txt", "", ""},
    };
    const GameFiles files = GameFiles::forLevel("levels/cave.txt", dir.file("share"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to + " " + c.name);
        EXPECT_EQ(files.tilesetNameFrom(c.to, c.name), c.named);
    }
    // The current folder's level, the default, finds its tileset there too.
    writeFile("tiles.png", "x");
    EXPECT_EQ(GameFiles(dir.file("share")).tilesetNameFrom("other/copy.txt", "tiles.png"), "../tiles.png");
}

// An older install into ~/.local put its tileset into ~/.local/share/quillhop,
// beside what is now the user's level: the installed tileset wins over it.
TEST_F(GameFilesTest, TheUsersLevelTakesTheInstalledTilesetElseTheOneBesideIt)
{
    struct Case {
        bool installedHasIt;
        bool besideHasIt;
        std::string found;
    };
    const std::string installed = dir.file("share") + "/tiles.png";
    const Case cases[] = {
        {true, true, installed},
        {true, false, installed},
        {false, true, "levels/tiles.png"},
        {false, false, "levels/tiles.png"}, // where a user would put one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installedHasIt ? "installed" : "not installed") + ", "
            + (c.besideHasIt ? "beside" : "not beside"));
        std::filesystem::remove(installed);
        std::filesystem::remove("levels/tiles.png");
        if (c.installedHasIt)
            writeFile(installed, "x");
        if (c.besideHasIt)
            writeFile("levels/tiles.png", "x");
        const GameFiles files = GameFiles::forUserLevel("levels/Test.txt", dir.file("share"));
        EXPECT_EQ(files.tileset("tiles.png"), c.found);
        EXPECT_EQ(files.level(), "levels/Test.txt");
        EXPECT_EQ(files.savedMessage(), "Saved level to levels/Test.txt");
    }
    // A tileset of the user's own name, beside the level; none installed: the one beside it.
    writeFile("levels/mine.png", "x");
    EXPECT_EQ(GameFiles::forUserLevel("levels/Test.txt", dir.file("share")).tileset("mine.png"), "levels/mine.png");
    EXPECT_EQ(GameFiles::forUserLevel("levels/Test.txt", "").tileset("tiles.png"), "levels/tiles.png");
    EXPECT_EQ(GameFiles::forUserLevel("levels/Test.txt", dir.file("share")).tileset(""), "");
}

// Plain `quillhop` in a folder without Test.txt is what a packaged game's
// user types first: an installed game says how to play.
TEST_F(GameFilesTest, OnlyAnInstalledGameOnTheDefaultLevelWithNoTestTxtSaysHowToPlay)
{
    const std::string hint = "To play, start quillhop --user-level (your own copy of the bundled level), quillhop"
                             " --levels (the levels to play through, as the menu's Quillhop opens them) or quillhop"
                             " LEVEL_FILE";
    EXPECT_EQ(GameFiles(dir.file("share")).howToPlayWithoutALevel(), hint);
    EXPECT_EQ(GameFiles().howToPlayWithoutALevel(), ""); // not installed: --user-level has nothing to copy
    EXPECT_EQ(GameFiles::forLevel("levels/new.txt", dir.file("share")).howToPlayWithoutALevel(), "");
    EXPECT_EQ(GameFiles::forUserLevel("levels/Test.txt", dir.file("share")).howToPlayWithoutALevel(), "");
    writeFile("Test.txt", "not a level");
    EXPECT_EQ(GameFiles(dir.file("share")).howToPlayWithoutALevel(), ""); // there, if unreadable
}

TEST_F(GameFilesTest, ThePlayersPictureIsTheCurrentFoldersElseTheInstalledOne)
{
    const GameFiles installed(dir.file("share"));
    EXPECT_EQ(installed.picture("player.png"), "player.png");
    writeFile(dir.file("share/player.png"), "x");
    EXPECT_EQ(installed.picture("player.png"), dir.file("share") + "/player.png");
    // Choosing a level does not stop the installed picture from being found; at this point only
    // share holds one.
    EXPECT_EQ(GameFiles::forLevel("levels/cave.txt", dir.file("share")).picture("player.png"),
        dir.file("share") + "/player.png");
    writeFile("player.png", "x");
    EXPECT_EQ(installed.picture("player.png"), "player.png");
    EXPECT_EQ(GameFiles().picture("player.png"), "player.png");
}

// Sets an environment variable for the test's lifetime (unset when absent).
class ScopedEnv {
public:
    // Keeps the name's pointer, not a copy, so the name must outlive this object; string literals
    // do.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name(name)
    {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate what
        // getenv returned.
        if (const char* old = std::getenv(name))
            previous = old;
        // An empty string still sets the variable, to nothing; only nullopt removes it. The 1
        // replaces an existing value.
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> previous;
};

TEST(UserLevel, LivesInTheXdgDataFolder)
{
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::string folder;
    };
    // An absolute data folder wins over the home folder; unset, empty or relative, it gives way to
    // home. With neither, the result is an empty string.
    const Case cases[] = {
        {"/data", "/home/u", "/data/quillhop"},
        {std::nullopt, "/home/u", "/home/u/.local/share/quillhop"},
        {"", "/home/u", "/home/u/.local/share/quillhop"},
        {"relative/data", "/home/u", "/home/u/.local/share/quillhop"}, // ignored, as the XDG rules say
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        // Both guards end with the loop's pass, so each case starts from the process's own
        // environment.
        const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(UserLevel::folder(), c.folder);
    }
}

TEST(UserLevel, TheFirstStartCopiesTheBundledLevelAndNothingOverwritesItAfter)
{
    TempDir dir;
    writeFile(dir.file("bundled.txt"), "2,1\nBundled\ntiles.png\nEmpty,0,0,f,f:Empty,0,0,f,f:\n");
    const ScopedEnv dataHome("XDG_DATA_HOME", dir.file("data"));
    const std::string folder = UserLevel::folder();
    // Stops the test here on a mismatch, before prepare could write to a folder outside the
    // temporary one.
    ASSERT_EQ(folder, dir.file("data/quillhop"));

    // The test has not created data/quillhop, so this call has to make the folder as well as the
    // copy.
    const std::string level = UserLevel::prepare(folder, dir.file("bundled.txt"));
    EXPECT_EQ(level, dir.file("data/quillhop/Test.txt"));
    EXPECT_EQ(readFile(level), readFile(dir.file("bundled.txt")));

    writeFile(level, "the user's own");
    // Now the two files differ, so the last expectation can tell a kept level from a fresh copy.
    writeFile(dir.file("bundled.txt"), "a newer bundled level");
    EXPECT_EQ(UserLevel::prepare(folder, dir.file("bundled.txt")), level);
    EXPECT_EQ(readFile(level), "the user's own");
}

// Deleting the level is how a user starts again from the bundled one: the
// folder is still there, the level is not, so the next start copies it again.
TEST(UserLevel, ALevelTheUserDeletedIsCopiedAgainFromTheBundledOne)
{
    TempDir dir;
    writeFile(dir.file("bundled.txt"), "2,1\nBundled\ntiles.png\nEmpty,0,0,f,f:Empty,0,0,f,f:\n");
    const std::string folder = dir.file("data/quillhop");
    const std::string level = UserLevel::prepare(folder, dir.file("bundled.txt"));
    // Text unlike the bundled level's, so the final comparison passes only if the file was really
    // copied again.
    writeFile(level, "the user's own");

    std::filesystem::remove(level);
    EXPECT_EQ(UserLevel::prepare(folder, dir.file("bundled.txt")), level);

    EXPECT_EQ(readFile(level), readFile(dir.file("bundled.txt")));
}

TEST(UserLevel, WithoutABundledLevelItSaysSoAndTheLevelIsStillTheUsers)
{
    TempDir dir;
    testing::internal::CaptureStderr();
    const std::string level = UserLevel::prepare(dir.file("data/quillhop"), dir.file("missing.txt"));
    // Ends the capture before the expectations, so their own failure output is not swallowed.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(level, dir.file("data/quillhop/Test.txt"));
    EXPECT_FALSE(std::filesystem::exists(level));
    // rfind from position 0 can match only at the start, so this is a prefix test: whatever
    // follows the two paths is left open.
    EXPECT_EQ(said.rfind("Could not copy the bundled level '" + dir.file("missing.txt") + "' to '" + level + "'", 0),
        0u)
        << said;
}

}
