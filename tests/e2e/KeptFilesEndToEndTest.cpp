// What the game keeps for its player (the recovery of unsaved edits, the
// best runs, the settings) in a careless or hostile world, in the real game:
// a link in the journal's place to a file outside is not written through, a
// pipe in the place of any of them holds nothing up and SIGTERM still ends
// the game, and a state folder that may not be written is said, at once and
// at the close, never "kept". The read-only folder is about what an ordinary
// user may do, so the game runs as one (see OrdinaryUserGame.h).

#include "e2e/GameFixture.h"
#include "e2e/OrdinaryUserGame.h"

#include "recovery/RecoveryPlace.h"
#include "run/LevelDigest.h"
#include "run/RecordBook.h"

#include <X11/keysym.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The keeper writes every two seconds: its failure is said within a few.
constexpr std::chrono::seconds keeperPatience{10};

class KeptFilesEndToEndTest : public GameFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepareFolder()); }

    RecoveryPlace place() const
    {
        return RecoveryPlace::of(folder.file("Test.txt"), folder.file(".state/quillhop"));
    }

    // The line of edits that could not be kept, for `why`.
    static std::string notKept(const std::string& why)
    {
        return "Unsaved edits of Test.txt could NOT be kept: " + why + "; save them with Control+S\n";
    }

    void expectNotKeptAtOnce(const std::string& why, size_t from)
    {
        EXPECT_TRUE(session->waitForOutput(notKept(why), from, keeperPatience))
            << "the failure was not said; the game printed:\n" << session->output().substr(from);
    }

    void closeWindow()
    {
        session->requestClose();
        const auto status = session->waitForExit();
        ASSERT_TRUE(status) << "the game did not end";
        EXPECT_EQ(*status, 0) << describeExit(*status);
    }

    void makeFolder(const std::string& name)
    {
        fs::create_directories(folder.file(name));
        ASSERT_EQ(::chmod(folder.file(name).c_str(), 0700), 0);
    }

    void makePipe(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }
};

// A journal linked to a file of the user's elsewhere (or, for root, of the
// system's): the edits are said not to be kept, and the file stays as it was.
TEST_F(KeptFilesEndToEndTest, ALinkInTheJournalsPlaceIsNotWrittenThrough)
{
    ASSERT_NO_FATAL_FAILURE(makeFolder(".state/quillhop"));
    const std::string outside = folder.file("outside.txt");
    writeFile(outside, "precious\n");
    fs::create_symlink(outside, place().journal());
    ASSERT_NO_FATAL_FAILURE(startGame());

    const size_t painting = mark();
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const std::string why = "'" + place().journal() + "' is a symbolic link";
    expectNotKeptAtOnce(why, painting);
    const size_t closing = mark();
    ASSERT_NO_FATAL_FAILURE(closeWindow());

    EXPECT_NE(session->output().find(notKept(why), closing), std::string::npos) << session->output();
    EXPECT_EQ(session->output().find(" kept in ", closing), std::string::npos) << session->output();
    EXPECT_EQ(readFile(outside), "precious\n");
    EXPECT_TRUE(fs::is_symlink(place().journal()));
}

// Pipes where the settings, a best run and the journal go: each is refused
// with a line as the game comes to it (at the start, at a run's start, at
// the first edit), the game plays on, and SIGTERM ends it.
TEST_F(KeptFilesEndToEndTest, PipesInThePlacesOfTheKeptFilesHoldNothingUpAndSigtermEndsTheGame)
{
    ASSERT_NO_FATAL_FAILURE(makeFolder(".config/quillhop"));
    ASSERT_NO_FATAL_FAILURE(makeFolder(".state/quillhop/records"));
    const std::string settings = folder.file(".config/quillhop/settings");
    const std::string record = RecordBook(folder.file(".state/quillhop/records"))
                                   .fileFor(fs::weakly_canonical(folder.file("Test.txt")).string(), LevelDigest::of(level));
    for (const std::string& path : {settings, record, place().journal()})
        ASSERT_NO_FATAL_FAILURE(makePipe(path));

    ASSERT_NO_FATAL_FAILURE(startGame());
    expectLine("The settings in '" + settings + "' are not read: it is no regular file", 0);
    const size_t running = mark();
    ASSERT_TRUE(runPlayer(XK_Right, 20)) << "the game does not play";
    expectLine("The best time in '" + record + "' is not read: it is no regular file", running);
    const size_t painting = mark();
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    expectNotKeptAtOnce("'" + place().journal() + "' is no regular file", painting);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());

    ::kill(session->game().id(), SIGTERM);
    const auto status = session->waitForExit();
    ASSERT_TRUE(status) << "SIGTERM did not end the game";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << describeExit(*status);
    for (const std::string& path : {settings, record, place().journal()}) {
        struct stat status {};
        EXPECT_TRUE(::lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) << path << " was replaced";
    }
}

// A state folder its user made read-only: the game cannot keep the edits,
// and says so as soon as it knows and again at the close.
TEST_F(KeptFilesEndToEndTest, AReadOnlyStateFolderIsSaidAtOnceAndAtTheCloseNeverKept)
{
    OrdinaryUserGame asTheUser;
    if (const std::string whyNot = asTheUser.prepare(gameBinary()); !whyNot.empty())
        GTEST_SKIP() << whyNot;
    const OrdinaryUser& user = asTheUser.user();
    const std::string state = asTheUser.home().file(".local/state");
    fs::create_directories(state);
    for (const std::string& path : {folder.path(), folder.file("Test.txt"), asTheUser.home().file(".local"), state})
        ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0) << path;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(state.c_str(), 0500), 0);
    GameSession::Options options;
    asTheUser.startAs(options);
    ASSERT_NO_FATAL_FAILURE(startGame(options));

    const size_t painting = mark();
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const std::string why = "the folder '" + state + "/quillhop' cannot be made: Permission denied";
    expectNotKeptAtOnce(why, painting);
    const size_t closing = mark();
    // Closed as a user closes it: runuser, stopped by a signal, would wait
    // two seconds before it let go.
    ASSERT_NO_FATAL_FAILURE(closeWindow());

    EXPECT_NE(session->output().find(notKept(why), closing), std::string::npos) << session->output();
    EXPECT_EQ(session->output().find(" kept in ", closing), std::string::npos) << session->output();
    EXPECT_FALSE(fs::exists(state + "/quillhop"));
    ::chmod(state.c_str(), 0700);
}

} // namespace
} // namespace e2e
