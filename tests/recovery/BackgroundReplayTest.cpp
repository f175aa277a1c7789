// A recovery's journal replayed on a thread: what it comes to is what the
// replay on the game's thread came to, and a replay given up at the close
// ends between two lines.

#include "recovery/BackgroundReplay.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>

namespace {

class BackgroundReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Level level;
        level.newLevel(4, 2);
        std::ostringstream text;
        level.write(text);
        writeFile(base, text.str());
        // The run starts at row 1, column 0 and covers 3 cells, so (0,1) to (2,1) turn to Stone
        // and (3,1), the row's last, stays Empty.
        writeFile(journal, RecoveryJournal::header(folder.file("level.txt")) + "cells 1 0 3 Stone,3,0,t,f\n");
    }

    // Declared before the two paths, since members are initialised in order and both paths are
    // built from it.
    TempDir folder;
    const std::string base = folder.file("level.txt.recovery-base.txt");
    const std::string journal = folder.file("level.txt.recovery");
};

TEST_F(BackgroundReplayTest, ItComesToWhatTheReplayOnTheGamesThreadComesTo)
{
    BackgroundReplay replay(base, journal);
    replay.wait();
    EXPECT_TRUE(replay.done());
    BackgroundReplay::Outcome outcome = replay.take();
    ASSERT_TRUE(outcome.replayed) << outcome.refusal;
    EXPECT_TRUE(outcome.replayed->complete);
    EXPECT_EQ(outcome.replayed->level.getBlock(0, 1).name, "Stone");
    EXPECT_EQ(outcome.replayed->level.getBlock(3, 1).name, "Empty");

    // Nothing waits for this one first: take() alone has to give the settled outcome, here a
    // refusal with its reason.
    BackgroundReplay missing(base, folder.file("none.recovery"));
    const BackgroundReplay::Outcome none = missing.take();
    EXPECT_FALSE(none.replayed);
    EXPECT_FALSE(none.refusal.empty());
}

TEST_F(BackgroundReplayTest, AReplayAskedToStopGivesUpBetweenTwoLines)
{
    std::string refusal;
    // Set before the call, so the giving up does not hang on the timing of a second thread.
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(RecoveryJournal::replay(base, journal, refusal, stop));
    EXPECT_EQ(refusal, "it was given up");
    const std::atomic<bool> goOn{false};
    // The refusal still holds the first call's words, so the check after this also shows that a
    // successful replay replaces them.
    EXPECT_TRUE(RecoveryJournal::replay(base, journal, refusal, goOn));
    EXPECT_EQ(refusal, "");
}

}
