// Unsaved edits kept through the end of the game: the window closed, a
// signal, a kill; the next start saying so, in the window too, where its
// buttons recover or drop them; --recover opening them and
// Control+S saving them, a game without edits leaving nothing behind, and
// two games on one level keeping each its own.

#include "e2e/GameFixture.h"

#include "game/BitmapText.h"
#include "harness/ChildProcess.h"
#include "recovery/RecoveryPlace.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// The next start's offer in the window, beside the running game: its
// buttons answer a tap (press and release sent together) and a held click
// alike, and a click on them is no click on the level beneath.
TEST_F(RecoveryEndToEndTest, TheOffersButtonsRecoverOrDiscardByATapOrAHeldClick)
{
    ASSERT_NO_FATAL_FAILURE(provideFont());
    struct Case {
        std::string button;
        bool tap;
        std::string line;
        bool recovers;
    };
    const std::vector<Case> cases = {
        {"Recover", true, "Recovered the unsaved edits of Test.txt from ", true},
        {"Discard", false, "Dropped the unsaved edits of Test.txt from ", false},
    };
    constexpr int scale = 2; // the dialogs' text, twice the font's pixels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + (c.tap ? " tapped" : " held"));
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
        ASSERT_NO_FATAL_FAILURE(closeWindow());

        ASSERT_NO_FATAL_FAILURE(start());
        std::optional<sf::Vector2i> label;
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return (label = findText(shot, font, c.button, scale, sf::Color::White)).has_value();
        })) << "no button " << c.button;
        EXPECT_TRUE(showsSkyWhereThePaintWas(lastShot));
        const size_t choosing = mark();
        const sf::Vector2i size = BitmapText::size(c.button, scale);
        ASSERT_NO_FATAL_FAILURE(clickAt(*label + sf::Vector2i(size.x / 2, size.y / 2), c.tap));
        EXPECT_TRUE(session->waitForOutput(c.line, choosing)) << session->output().substr(choosing);
        EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return !findText(shot, font, c.button, scale, sf::Color::White);
        })) << "the offer stayed";
        if (c.recovers) {
            EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return showsThePaint(shot); }));
        } else {
            EXPECT_TRUE(waitUntil([&] { return place().state() == RecoveryPlace::State::None; }))
                << "the kept edits stayed";
            EXPECT_TRUE(showsSkyWhereThePaintWas(lastShot));
        }
        ASSERT_NO_FATAL_FAILURE(syncWithGame());
        EXPECT_EQ(session->output().find("Platform added at", choosing), std::string::npos)
            << "the click on the button painted the level beneath";
        ASSERT_NO_FATAL_FAILURE(closeWindow());
        // Recovered edits are kept again at the close: none for the next round to find.
        place().remove();
    }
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

// Two games on one level side by side, each painting a cell of its own and
// then killed: the second kept its edits beside the first's, and each set
// of edits is recovered on its own, the newest first.
TEST_F(RecoveryEndToEndTest, TwoGamesOnOneLevelEachRecoverTheirOwnEdits)
{
    constexpr int windowWidth = columns * cellSize;
    constexpr int gap = 20;
    GameSession::Options left;
    left.screen = ScreenSize{2 * windowWidth + 3 * gap, rows * cellSize + 2 * gap};
    left.position = sf::Vector2i(gap, gap);
    ASSERT_NO_FATAL_FAILURE(startGame(left));
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const auto holds = [](const RecoveryPlace& at, const std::string& words) {
        return waitUntil([&] { return readFile(at.journal()).find(words) != std::string::npos; }, std::chrono::seconds(11));
    };
    ASSERT_TRUE(holds(place(), "cells 6 5 1 Block,4,4,t,f")) << "the first game kept nothing";

    GameSession::Options right;
    right.program = gameBinary();
    right.folder = folder.path();
    right.sharedServer = session->sharedServer();
    right.position = sf::Vector2i(windowWidth + 2 * gap, gap);
    GameSession other(right);
    EXPECT_TRUE(other.waitForOutput("Another game keeps the unsaved edits of Test.txt: this one keeps its own beside them\n"))
        << other.output();
    ASSERT_TRUE(other.client().focus(other.window()));
    const sf::Vector2i cell(paintX + 2, paintY);
    other.movePointer(cell.x * cellSize + cellSize / 2, cell.y * cellSize + cellSize / 2);
    ASSERT_TRUE(waitUntil([&] {
        const size_t from = other.mark();
        other.tapKey(XK_f);
        return other.waitForOutput("fps\n", from, std::chrono::milliseconds(2000));
    }));
    other.pressButton(1);
    EXPECT_TRUE(other.waitForOutput("Platform added at: 7,6\n")) << other.output();
    other.releaseButton(1);
    const RecoveryPlace beside = place().numbered(2);
    ASSERT_TRUE(holds(beside, "cells 6 7 1 Block,4,4,t,f")) << "the second game kept nothing beside the first";
    EXPECT_EQ(readFile(place().journal()).find("cells 6 7"), std::string::npos) << "the edits mixed";
    for (ChildProcess* game : {&session->game(), &other.game()}) {
        ::kill(game->id(), SIGKILL);
        ASSERT_TRUE(game->waitForExit(defaultPatience));
    }

    const auto shows = [&](int x) {
        return [this, x](const sf::Image& shot) {
            return tileMismatches(shot, tileset, x, paintY, editorTileX, editorTileY) == 0;
        };
    };
    const auto showsSky = [&](int x) { return [x](const sf::Image& shot) { return isSky(shot, cellArea(x, paintY)); }; };
    // The newest, the second game's, naming the first game's.
    ASSERT_NO_FATAL_FAILURE(start({"--recover"}));
    EXPECT_TRUE(session->waitForOutput("Also kept: the unsaved edits of Test.txt from ")) << session->output();
    EXPECT_TRUE(waitForPicture(shows(cell.x))) << "the second game's edits are not there";
    EXPECT_TRUE(waitForPicture(showsSky(paintX))) << "the first game's edits came with the second's";
    const size_t saving = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", saving);
    ASSERT_NO_FATAL_FAILURE(closeWindow());

    // Then the first game's, kept before that save.
    ASSERT_NO_FATAL_FAILURE(start({"--recover"}));
    EXPECT_TRUE(session->waitForOutput(", kept before the level was last saved: Control+Z")) << session->output();
    EXPECT_TRUE(waitForPicture(shows(paintX))) << "the first game's edits are not there";
    EXPECT_TRUE(waitForPicture(showsSky(cell.x)));
}

} // namespace
} // namespace e2e
