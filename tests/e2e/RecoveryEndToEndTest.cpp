// Unsaved edits kept through the end of the game: the window closed, a
// signal, a kill; the next start saying so, --recover opening them and
// Control+S saving them, and a game without edits leaving nothing behind.

#include "e2e/GameFixture.h"

#include "recovery/RecoveryPlace.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

class RecoveryEndToEndTest : public GameFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepareFolder()); }

    void start(std::vector<std::string> arguments = {})
    {
        GameSession::Options options;
        options.arguments = std::move(arguments);
        ASSERT_NO_FATAL_FAILURE(startGame(options));
    }

    // Where the game keeps its recoveries: the state folder the session gives it.
    RecoveryPlace place() const
    {
        return RecoveryPlace::of(folder.file("Test.txt"), folder.file(".state/quillhop"));
    }

    void closeWindow()
    {
        session->requestClose();
        const auto status = session->waitForExit();
        ASSERT_TRUE(status) << "the game did not end";
        EXPECT_EQ(*status, 0) << describeExit(*status);
    }

    bool showsThePaint(const sf::Image& shot) const
    {
        return tileMismatches(shot, tileset, paintX, paintY, editorTileX, editorTileY) == 0;
    }

    bool showsSkyWhereThePaintWas(const sf::Image& shot) const { return isSky(shot, cellArea(paintX, paintY)); }

    const std::string keptLine = "Unsaved edits of Test.txt kept in ";
};

TEST_F(RecoveryEndToEndTest, EditsKeptAtTheWindowsCloseAreOfferedRecoveredAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t closing = mark();
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    EXPECT_NE(session->output().find(keptLine + place().journal() + "\n", closing), std::string::npos)
        << session->output();
    EXPECT_EQ(place().state(), RecoveryPlace::State::Fresh);

    // The next start says so and shows the level as it was saved.
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(session->waitForOutput(
        "are kept: \"quillhop --recover\" opens them, \"quillhop --discard-recovery\" drops them"));
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return showsSkyWhereThePaintWas(shot); }));
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    EXPECT_EQ(place().state(), RecoveryPlace::State::Fresh) << "a start without edits dropped them";

    ASSERT_NO_FATAL_FAILURE(start({"--recover"}));
    EXPECT_TRUE(session->waitForOutput("Recovered the unsaved edits of Test.txt from "));
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return showsThePaint(shot); }))
        << "--recover does not show the painted cell";
    const size_t saving = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", saving);
    EXPECT_NE(savedLevelText().find("Block,4,4,t,f"), std::string::npos);
    EXPECT_TRUE(waitUntil([&] { return place().state() == RecoveryPlace::State::None; }))
        << "the save left the recovery";
    const size_t closed = mark();
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    EXPECT_EQ(session->output().find(keptLine, closed), std::string::npos);
}

TEST_F(RecoveryEndToEndTest, EditsOnDiskWithinTenSecondsOutliveAKill)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    // Within ten seconds the journal holds the painted cell; then nothing
    // the game does at its end can help, for it is killed.
    EXPECT_TRUE(waitUntil([&] { return readFile(place().journal()).find("Block,4,4,t,f") != std::string::npos; },
        std::chrono::seconds(11)))
        << "the edit was not kept within ten seconds";
    ::kill(session->game().id(), SIGKILL);
    const auto status = session->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << describeExit(*status);

    ASSERT_NO_FATAL_FAILURE(start({"--recover"}));
    EXPECT_TRUE(session->waitForOutput("Recovered the unsaved edits of Test.txt from "));
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return showsThePaint(shot); }));
}

// A logout (SIGHUP), a kill from a terminal (SIGTERM) and Control+C there (SIGINT) alike.
TEST_F(RecoveryEndToEndTest, ASignalToEndKeepsTheEditsFirstAndTheGameEndsByIt)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
        const size_t signalled = mark();
        ::kill(session->game().id(), signal);
        const auto status = session->waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << describeExit(*status);
        EXPECT_NE(session->output().find(keptLine, signalled), std::string::npos) << session->output();

        ASSERT_NO_FATAL_FAILURE(start({"--recover"}));
        EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return showsThePaint(shot); }));
        // Nothing is kept for the next round to find.
        ASSERT_NO_FATAL_FAILURE(closeWindow());
        ASSERT_TRUE(place().remove());
    }
}

TEST_F(RecoveryEndToEndTest, AGameWithoutEditsLeavesNoRecovery)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Playing is no edit; neither is a stroke that changes nothing.
    ASSERT_TRUE(runPlayer(XK_Right, 40));
    ASSERT_NO_FATAL_FAILURE(pointAtCell(paintX, paintY));
    session->pressButton(3);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
    session->releaseButton(3);
    const size_t closing = mark();
    ASSERT_NO_FATAL_FAILURE(closeWindow());
    EXPECT_EQ(session->output().find(keptLine, closing), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.file(".state/quillhop")));
}

} // namespace
} // namespace e2e
