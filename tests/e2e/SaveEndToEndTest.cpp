// What Control+S does to the file it saves to, in the real game on real
// files: a level reached through a symbolic link, a level its user made
// read-only, and a writable level in a folder its user may not write. The
// last two are about what an ordinary user may do, so the game runs as one:
// as root (as in CI), a user made here with useradd, the game started through
// runuser; without useradd or runuser they are skipped, saying why.
// Otherwise the checks' own user is one.

#include "e2e/GameFixture.h"
#include "e2e/OrdinaryUserGame.h"

#include <X11/keysym.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

void setOwner(const std::string& path, const OrdinaryUser& user)
{
    ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0) << path;
}

void setMode(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

struct stat statusOf(const std::string& path)
{
    struct stat result {};
    EXPECT_EQ(::lstat(path.c_str(), &result), 0) << path;
    return result;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

const std::set<std::string> gameFiles = {"Test.txt", "tiles.png", "player.png"};

class SaveEndToEndTest : public GameFixture {
protected:
    // Paints a block, taps Control+S and returns once the game has said
    // `line`, and answered a command after it, so that nothing else it
    // printed for the save can still be on its way.
    void paintAndSave(const std::string& line)
    {
        ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
        saved = mark();
        session->tapKey(XK_s, {XK_Control_L});
        expectLine(line, saved);
        ASSERT_NO_FATAL_FAILURE(syncWithGame());
    }

    // The level in the file holds the painted block, and is otherwise the test level.
    void expectPaintedLevelIn(const std::string& path)
    {
        Level painted = makeTestLevel();
        painted.setBlock(paintX, paintY, LevelBlock("Block", editorTileX, editorTileY, true, false));
        EXPECT_TRUE(readFile(path) == levelText(painted))
            << path << " does not hold the painted level; it holds:\n" << readFile(path);
    }

    size_t saved = 0;
};

// The game started as an ordinary user, in a folder arranged by the check:
// the checks' own user when they do not run as root, else one made for them.
class SaveAsAnOrdinaryUserTest : public SaveEndToEndTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        if (const std::string whyNot = asTheUser.prepare(gameBinary()); !whyNot.empty())
            GTEST_SKIP() << whyNot;
        user = asTheUser.user();
    }

    void TearDown() override
    {
        SaveEndToEndTest::TearDown();
        // Closed as a user closes it: runuser, stopped by a signal, would
        // wait two seconds before it let go.
        if (session) {
            session->requestClose();
            session->waitForExit();
        }
        // A folder its user may not write could not be emptied by that user.
        ::chmod(folder.path().c_str(), 0700);
    }

    void startAsTheUser()
    {
        GameSession::Options options;
        asTheUser.startAs(options);
        ASSERT_NO_FATAL_FAILURE(startGame(options));
    }

    OrdinaryUserGame asTheUser;
    std::optional<OrdinaryUser> user;
};

// A level kept in a project folder and linked into the game's: the save goes
// to the project's file, and the link stays a link, so the next start reads
// what was saved.
TEST_F(SaveEndToEndTest, ThroughASymbolicLinkControlSSavesTheLinkedLevelAndTheLinkStays)
{
    ASSERT_NO_FATAL_FAILURE(prepareFolder());
    fs::create_directory(folder.file("project"));
    fs::rename(folder.file("Test.txt"), folder.file("project/Test.txt"));
    fs::create_symlink("project/Test.txt", folder.file("Test.txt"));
    ASSERT_NO_FATAL_FAILURE(startGame());

    ASSERT_NO_FATAL_FAILURE(paintAndSave("Saved level to Text.txt"));

    ASSERT_TRUE(fs::is_symlink(folder.file("Test.txt"))) << "the link was replaced";
    EXPECT_EQ(fs::read_symlink(folder.file("Test.txt")), "project/Test.txt");
    expectPaintedLevelIn(folder.file("project/Test.txt"));
    EXPECT_EQ(namesIn(folder.file("project")), std::set<std::string>{"Test.txt"});
}

// A level its user protected with chmod a-w, in a folder the user may write:
// the save is refused as opening the file for writing would be, and the file
// is left exactly as it was.
TEST_F(SaveAsAnOrdinaryUserTest, AReadOnlyLevelIsRefusedAndLeftAsItWas)
{
    const std::string level = folder.file("Test.txt");
    const std::string before = readFile(level);
    setOwner(folder.path(), *user);
    setMode(folder.path(), 0755);
    setOwner(level, *user);
    setMode(level, 0444);
    const ino_t file = statusOf(level).st_ino;
    ASSERT_NO_FATAL_FAILURE(startAsTheUser());

    ASSERT_NO_FATAL_FAILURE(paintAndSave("Could not save file to 'Test.txt'"));

    EXPECT_EQ(session->output().find("Saved level", saved), std::string::npos) << session->output().substr(saved);
    EXPECT_TRUE(readFile(level) == before) << "the protected level was changed";
    const struct stat now = statusOf(level);
    EXPECT_EQ(now.st_ino, file);
    EXPECT_EQ(now.st_mode & 07777, mode_t{0444});
    EXPECT_EQ(now.st_uid, user->uid);
    EXPECT_EQ(namesIn(folder.path()), gameFiles);
}

// A level the user may write in a folder the user may not: no temporary file
// can be made beside it, so the save writes the file itself, in place.
TEST_F(SaveAsAnOrdinaryUserTest, AWritableLevelInAFolderTheUserMayNotWriteIsSavedInPlace)
{
    const std::string level = folder.file("Test.txt");
    setMode(folder.path(), ::geteuid() == 0 ? 0755 : 0555); // root's, or the user's own without write
    setOwner(level, *user);
    setMode(level, 0640);
    const ino_t file = statusOf(level).st_ino;
    ASSERT_NO_FATAL_FAILURE(startAsTheUser());

    ASSERT_NO_FATAL_FAILURE(paintAndSave("Saved level to Text.txt"));

    expectPaintedLevelIn(level);
    const struct stat now = statusOf(level);
    EXPECT_EQ(now.st_ino, file);
    EXPECT_EQ(now.st_mode & 07777, mode_t{0640});
    EXPECT_EQ(now.st_uid, user->uid);
    EXPECT_EQ(namesIn(folder.path()), gameFiles);
}

}
}
