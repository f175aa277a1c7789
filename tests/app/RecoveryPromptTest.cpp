// What a run does with unsaved edits: keeps them when it ends, says at the
// next start that they are there, opens them with --recover as one step and
// drops them with --discard-recovery.

#include "app/CommandLine.h"
#include "app/RecoveryPrompt.h"
#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "recovery/RecoveryPlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

namespace fs = std::filesystem;

const char* const levelFile = "3,2\nInfo\ntiles.png\n"
                              "Empty,0,0,f,f:Empty,0,0,f,f:Empty,0,0,f,f:\n"
                              "Stone,3,0,t,f:Stone,3,0,t,f:Stone,3,0,t,f:\n";

// A start of the program: the game with the prompt the command line chose,
// which goes before the game does.
struct Start : TestGame {
    explicit Start(CommandLine::Kept kept) : prompt(kept)
    {
        levelRead = [this] { prompt.levelRead(*this); };
        updated = [this] { prompt.update(); };
    }

    RecoveryPrompt prompt;
};

class RecoveryPromptTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        writeFile("Test.txt", levelFile);
        state = (fs::current_path() / "state").string();
        place = RecoveryPlace::of("Test.txt", state);
    }

    // A run of its own, as a new start of the program makes one; what
    // --recover asks for is read on a thread, and put in place at once
    // unless `readingOn` (then at an update, once read).
    std::unique_ptr<Start> start(
        CommandLine::Kept kept = CommandLine::Kept::Offer, GameFiles files = GameFiles(), bool readingOn = false)
    {
        auto run = std::make_unique<Start>(kept);
        run->files = files;
        run->files.keepRecoveriesIn(state);
        CaptureStdout();
        run->loadContent();
        if (!readingOn)
            run->prompt.waitForRecovery();
        started = GetCapturedStdout();
        return run;
    }

    // A run that paints the cell and ends, its edit kept.
    void keepAnEdit(sf::Vector2i cell)
    {
        auto run = start();
        paint(*run, cell);
        finish(run);
    }

    std::string finish(std::unique_ptr<Start>& run)
    {
        CaptureStdout();
        run->prompt.finish();
        run.reset();
        return GetCapturedStdout();
    }

    void paint(Start& run, sf::Vector2i cell)
    {
        input.moveMouse(cell * 32 + sf::Vector2i(5, 5));
        pressButton(run, input, sf::Mouse::Left);
        CaptureStdout();
        run.update();
        input.release(sf::Mouse::Left);
        run.update();
        GetCapturedStdout();
    }

    std::string state;
    RecoveryPlace place;
    std::string started;
    FakeInput input;
};

TEST_F(RecoveryPromptTest, ARunWithoutEditsSaysAndLeavesNothing)
{
    auto run = start();
    EXPECT_EQ(started, "");
    EXPECT_EQ(finish(run), "");
    EXPECT_FALSE(fs::exists(state));
}

TEST_F(RecoveryPromptTest, UnsavedEditsAreKeptOfferedAtTheNextStartAndRecoveredAsOneStep)
{
    auto first = start();
    paint(*first, {1, 0});
    EXPECT_EQ(finish(first), "Unsaved edits of Test.txt kept in " + place.journal() + "\n");

    const std::string kept = RecoveryPlace::timeText(*place.keptAt());
    auto second = start();
    EXPECT_EQ(started, "Unsaved edits of Test.txt from " + kept
            + " are kept: \"quillhop --recover\" opens them, \"quillhop --discard-recovery\" drops them, "
              "new edits replace them\n");
    EXPECT_EQ(second->level.getBlock(1, 0).name, "Empty");
    // The status line says so for the first seconds of the run.
    EXPECT_EQ(second->statusLine().text(), "unsaved edits kept: --recover");
    for (int update = 0; update < 5 * 1000 / Game::framePeriodMs; ++update)
        second->update();
    EXPECT_EQ(second->statusLine().text(), "");
    // Edits are not made by this run, so the kept ones stay as they were.
    EXPECT_EQ(finish(second), "");
    EXPECT_EQ(place.state(), RecoveryPlace::State::Fresh);

    auto third = start(CommandLine::Kept::Recover);
    EXPECT_EQ(started, "Recovered the unsaved edits of Test.txt from " + kept
            + ": Control+Z takes them back, Control+S saves them\n");
    EXPECT_EQ(third->level.getBlock(1, 0).name, "Block");
    EXPECT_TRUE(third->document.isModified());
    CaptureStdout();
    third->handleEvent(keyPress(sf::Keyboard::Z, true));
    EXPECT_EQ(GetCapturedStdout(), "Undo: 6 cells\n");
    EXPECT_EQ(third->level.getBlock(1, 0).name, "Empty");
    third->handleEvent(keyPress(sf::Keyboard::Z, true, true));
    // A save takes them into the level and drops what was kept.
    CaptureStdout();
    third->handleEvent(keyPress(sf::Keyboard::S, true));
    EXPECT_EQ(GetCapturedStdout(), "Saved level to Text.txt\n");
    EXPECT_EQ(finish(third), "");
    EXPECT_EQ(place.state(), RecoveryPlace::State::None);
    EXPECT_NE(readFile("Test.txt").find("Block,4,4,t,f"), std::string::npos);
}

// A game of levels leaves one for another: what can be kept is, as at a
// close; what cannot goes with the level, and the line says so.
TEST_F(RecoveryPromptTest, LeavingALevelKeepsItsEditsOrSaysThatItDropsThem)
{
    const std::string notKept = "Unsaved edits of Test.txt could NOT be kept: ";
    const std::string dropped = "; leaving the level drops them\n";
    const struct {
        const char* what;
        bool stateFolder;
        bool blocked; // a file stands where the folder goes
        bool edited;
        std::string said; // the whole line, or its start when it goes on to `dropped`
    } cases[] = {
        {"kept", true, false, true, "Unsaved edits of Test.txt kept in " + place.journal() + "\n"},
        {"no state folder", false, false, true,
            notKept + "there is no folder to keep them in (set HOME or XDG_STATE_HOME)" + dropped},
        {"nothing to keep", false, false, false, ""},
        {"the folder cannot be made", true, true, true, notKept},
    };
    for (const auto& leaving : cases) {
        SCOPED_TRACE(leaving.what);
        fs::remove_all(state);
        if (leaving.blocked)
            writeFile(state, "not a folder");
        auto run = std::make_unique<Start>(CommandLine::Kept::Offer);
        if (leaving.stateFolder)
            run->files.keepRecoveriesIn(state);
        CaptureStdout();
        run->loadContent();
        GetCapturedStdout();
        if (leaving.edited)
            paint(*run, {1, 0});
        CaptureStdout();
        run->prompt.levelLeft(*run);
        const std::string said = GetCapturedStdout();
        if (leaving.blocked) {
            EXPECT_EQ(said.rfind(leaving.said, 0), 0u) << said;
            EXPECT_GT(said.size(), leaving.said.size() + dropped.size()) << said;
            EXPECT_EQ(said.substr(said.size() - std::min(said.size(), dropped.size())), dropped) << said;
        } else {
            EXPECT_EQ(said, leaving.said);
        }
        // Said once: the close after says nothing more.
        EXPECT_EQ(finish(run), "");
    }
}

TEST_F(RecoveryPromptTest, DiscardDropsWhatWasKeptAndBothSayWhenNothingIs)
{
    for (const CommandLine::Kept kept : {CommandLine::Kept::Recover, CommandLine::Kept::Discard}) {
        auto run = start(kept);
        EXPECT_EQ(started, "No unsaved edits of Test.txt are kept\n");
        finish(run);
    }
    auto first = start();
    paint(*first, {2, 0});
    finish(first);
    const std::string kept = RecoveryPlace::timeText(*place.keptAt());
    auto second = start(CommandLine::Kept::Discard);
    EXPECT_EQ(started, "Dropped the unsaved edits of Test.txt from " + kept + "\n");
    EXPECT_EQ(place.state(), RecoveryPlace::State::None);
    EXPECT_EQ(second->level.getBlock(2, 0).name, "Empty");
}

TEST_F(RecoveryPromptTest, EditsKeptBeforeTheLevelWasLastSavedAreNotOfferedButCanBeRecovered)
{
    auto first = start();
    paint(*first, {0, 0});
    finish(first);
    // The level written after them, by another run or another program.
    fs::last_write_time("Test.txt", *place.keptAt() + std::chrono::seconds(5));
    auto second = start();
    EXPECT_EQ(started, "");
    finish(second);
    auto third = start(CommandLine::Kept::Recover);
    EXPECT_NE(started.find(", kept before the level was last saved: Control+Z"), std::string::npos) << started;
    EXPECT_EQ(third->level.getBlock(0, 0).name, "Block");
}

TEST_F(RecoveryPromptTest, ALevelNamedOnTheCommandLineIsNamedInTheCommandThatOpensItAgain)
{
    fs::create_directory("levels");
    writeFile("levels/cave.txt", levelFile);
    GameFiles cave = GameFiles::forLevel("levels/cave.txt", "");
    cave.levelNamedAs(" levels/cave.txt");
    auto first = start(CommandLine::Kept::Offer, cave);
    paint(*first, {1, 0});
    finish(first);

    auto second = start(CommandLine::Kept::Offer, cave);
    EXPECT_NE(started.find("\"quillhop --recover levels/cave.txt\" opens them"), std::string::npos) << started;
    // The default level's recovery is another one.
    EXPECT_EQ(place.state(), RecoveryPlace::State::None);
}

// A second game on a level whose edits another game keeps keeps its own
// beside them; --recover opens the newest and names the others, which the
// next --recover opens once those are saved.
TEST_F(RecoveryPromptTest, ASecondGameKeepsItsOwnEditsAndRecoverOpensTheNewestNamingTheOthers)
{
    auto first = start();
    paint(*first, {1, 0});
    finish(first);
    const std::string firstKept = RecoveryPlace::timeText(*place.keptAt());

    // Another game holds the level's first place all the while this one runs.
    std::string refusal;
    RecoveryPlace::Lock otherGame = place.take(refusal);
    ASSERT_TRUE(otherGame.held()) << refusal;
    auto second = start();
    EXPECT_EQ(started, "Another game keeps the unsaved edits of Test.txt: this one keeps its own beside them\n");
    paint(*second, {2, 0});
    const RecoveryPlace beside = place.numbered(2);
    EXPECT_EQ(finish(second), "Unsaved edits of Test.txt kept in " + beside.journal() + "\n");
    otherGame.release();

    auto third = start(CommandLine::Kept::Recover);
    EXPECT_EQ(started, "Recovered the unsaved edits of Test.txt from " + RecoveryPlace::timeText(*beside.keptAt())
            + ": Control+Z takes them back, Control+S saves them\nAlso kept: the unsaved edits of Test.txt from "
            + firstKept + ", in '" + place.journal() + "'\n");
    EXPECT_EQ(third->level.getBlock(1, 0).name, "Empty");
    EXPECT_EQ(third->level.getBlock(2, 0).name, "Block");
    CaptureStdout();
    third->handleEvent(keyPress(sf::Keyboard::S, true));
    GetCapturedStdout();
    finish(third);
    EXPECT_EQ(beside.state(), RecoveryPlace::State::None);
    EXPECT_NE(place.state(), RecoveryPlace::State::None) << "the save took the other game's edits away";

    auto fourth = start(CommandLine::Kept::Recover);
    EXPECT_EQ(fourth->level.getBlock(1, 0).name, "Block");
}

// --recover reads the journal on a thread: the start goes on with the level
// as its file has it, and the recovered level is put in place at an update
// once read, as one step with its line.
TEST_F(RecoveryPromptTest, RecoveredEditsArePutInPlaceAtAnUpdateOnceRead)
{
    keepAnEdit({1, 0});
    auto run = start(CommandLine::Kept::Recover, GameFiles(), true);
    EXPECT_EQ(started, "");
    EXPECT_EQ(run->level.getBlock(1, 0).name, "Empty") << "put in place before an update";
    EXPECT_FALSE(run->document.isModified());

    CaptureStdout();
    for (int update = 0; update < 500 && run->level.getBlock(1, 0).name == "Empty"; ++update) {
        run->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_NE(GetCapturedStdout().find("Recovered the unsaved edits of Test.txt from "), std::string::npos);
    EXPECT_EQ(run->level.getBlock(1, 0).name, "Block");
    EXPECT_TRUE(run->document.isModified());
    CaptureStdout();
    run->handleEvent(keyPress(sf::Keyboard::Z, true));
    EXPECT_EQ(GetCapturedStdout(), "Undo: 6 cells\n");
    EXPECT_EQ(run->level.getBlock(1, 0).name, "Empty");
    finish(run);
}

// A journal whose last whole line is no change gives the rest, and the line says so.
TEST_F(RecoveryPromptTest, AJournalPartlyReadIsSaidInOneLineWithoutAStrayComma)
{
    struct Case {
        const char* what;
        bool stale;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"fresh", false, ", but for the last of them, which could not be read: Control+Z takes them back"},
        {"kept before the level was last saved", true,
            ", kept before the level was last saved, but for the last of them, which could not be read: Control+Z "
            "takes them back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A cell of its own: the case before saved its cell into the level.
        const sf::Vector2i cell(c.stale ? 2 : 1, 0);
        keepAnEdit(cell);
        std::ofstream(place.journal(), std::ios::app) << "cells nothing a change can be\n";
        if (c.stale)
            fs::last_write_time("Test.txt", *place.keptAt() + std::chrono::seconds(5));
        auto run = start(CommandLine::Kept::Recover);
        EXPECT_NE(started.find(c.said), std::string::npos) << started;
        EXPECT_EQ(run->level.getBlock(cell.x, cell.y).name, "Block");
        CaptureStdout();
        run->handleEvent(keyPress(sf::Keyboard::S, true));
        GetCapturedStdout();
        finish(run);
    }
}

// A close before the journal is read gives the read up and leaves what was kept.
TEST_F(RecoveryPromptTest, ACloseBeforeTheRecoveryIsReadLeavesItKept)
{
    keepAnEdit({1, 0});
    auto run = start(CommandLine::Kept::Recover, GameFiles(), true);
    EXPECT_EQ(finish(run), "");
    EXPECT_EQ(place.state(), RecoveryPlace::State::Fresh);
}

} // namespace
