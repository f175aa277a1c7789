// What Control+S does to the file it saves to, in the real game on real
// files: a level reached through a symbolic link, a level its user made
// read-only, and a writable level in a folder its user may not write. The
// last two are about what an ordinary user may do, so the game runs as one:
// as root (as in CI), a user made here with useradd, the game started through
// runuser; without useradd or runuser they are skipped, saying why.
// Otherwise the checks' own user is one.

#include "e2e/GameFixture.h"

#include "scratch/TempDir.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

const char* const userName = "quillhop-player";

struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

std::optional<OrdinaryUser> findUser()
{
    const passwd* entry = ::getpwnam(userName);
    if (!entry)
        return std::nullopt;
    return OrdinaryUser{entry->pw_uid, entry->pw_gid};
}

// A system program by name: root's PATH may lack the sbin folders.
std::string systemProgram(const std::string& name)
{
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"})
        if (::access((folder + name).c_str(), X_OK) == 0)
            return folder + name;
    return std::string();
}

// The checks' own user, made the first time it is needed and kept for later
// runs. Checks running at the same time may all try to make it: whoever comes
// second finds it there, or finds the user list locked and tries again.
std::optional<OrdinaryUser> ordinaryUser(std::string& whyNot)
{
    if (const auto user = findUser())
        return user;
    const std::string useradd = systemProgram("useradd");
    if (useradd.empty()) {
        whyNot = "useradd is not installed (Debian's passwd package)";
        return std::nullopt;
    }
    std::string said;
    for (int attempt = 0; attempt < 20 && !findUser(); ++attempt) {
        ChildProcess::Options make;
        make.arguments = {useradd, "--no-create-home", "--shell", "/usr/sbin/nologin", "--comment",
            "Quillhop's end-to-end checks", userName};
        ChildProcess process(make);
        process.waitForExit(defaultPatience);
        said = process.errors();
        if (!findUser())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (const auto user = findUser())
        return user;
    whyNot = std::string("useradd could not make the user ") + userName + ": " + said;
    return std::nullopt;
}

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
        if (::geteuid() != 0) {
            user = OrdinaryUser{::getuid(), ::getgid()};
            return;
        }
        std::string whyNot;
        user = ordinaryUser(whyNot);
        if (!user)
            GTEST_SKIP() << whyNot;
        runuser = systemProgram("runuser");
        if (runuser.empty())
            GTEST_SKIP() << "runuser is not installed (Debian's util-linux package)";
        ASSERT_NO_FATAL_FAILURE(copyTheGame());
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
        if (!runuser.empty()) {
            // The sound library's client keeps its files there, as the user.
            ASSERT_NO_FATAL_FAILURE(setOwner(runtime.path(), *user));
            options.program = runuser;
            options.arguments = {"-u", userName, "--", programs.file("quillhop")};
            options.environment = environment;
            options.environment.emplace_back("XDG_RUNTIME_DIR", runtime.path());
        }
        ASSERT_NO_FATAL_FAILURE(startGame(options));
    }

    // The build may lie where the user may not look (under /root, say), so
    // the game and any library preloaded into it (the sanitized run's) are
    // copied to a folder everyone may read.
    void copyTheGame()
    {
        setMode(programs.path(), 0755);
        fs::copy_file(gameBinary(), programs.file("quillhop"));
        setMode(programs.file("quillhop"), 0755);
        const char* preload = std::getenv("LD_PRELOAD");
        if (!preload || !*preload)
            return;
        std::istringstream libraries(preload);
        std::string library;
        std::string copies;
        for (int index = 0; std::getline(libraries, library, ':'); ++index) {
            if (library.empty())
                continue;
            const std::string copy = programs.file("preload" + std::to_string(index) + ".so");
            fs::copy_file(library, copy);
            setMode(copy, 0755);
            copies += (copies.empty() ? "" : ":") + copy;
        }
        environment.emplace_back("LD_PRELOAD", copies);
    }

    std::optional<OrdinaryUser> user;
    std::string runuser; // empty: the game runs as the checks' own user
    TempDir programs;
    TempDir runtime; // the game's XDG_RUNTIME_DIR, the user's
    std::vector<std::pair<std::string, std::string>> environment;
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
