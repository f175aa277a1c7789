// The recorded runs of the bundled levels (assets/runs/), replayed through
// the player's movement and the level's things to the flag: alone, as a
// search steps through them, and through the game's own play session with
// the keys held and Space pressed as a player does. And the runs' text.

#include "run/RunReplay.h"

#include "audio/SoundEffects.h"
#include "doubles/FakeInput.h"
#include "editor/LevelDocument.h"
#include "run/PlaySession.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string assetPath(const std::string& name)
{
    return sourceDir() + "/assets/" + name;
}

// A parameter such as "Test" names a pair of files, Test.txt and runs/Test.run. SetUp() loads
// both, and when one of its assertions fails GoogleTest skips the test's body, so the tests can
// rely on a loaded level and at least one input.
class RecordedRun : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const std::string name = GetParam();
        ASSERT_TRUE(level.load(assetPath(name + ".txt")));
        const std::optional<std::vector<RunInput>> read = RunReplay::fromText(readFile(assetPath("runs/" + name + ".run")));
        ASSERT_TRUE(read) << "assets/runs/" << name << ".run is no run";
        inputs = *read;
        ASSERT_FALSE(inputs.empty());
    }

    Level level;
    std::vector<RunInput> inputs;
};

// The order matters: BundledLevelList compares this array with the level list entry by entry.
const char* const bundled[] = {"Test", "Meadow", "Hops", "Thorns", "Critters", "Ramble"};

INSTANTIATE_TEST_SUITE_P(Assets, RecordedRun, testing::ValuesIn(bundled),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(RecordedRun, ReachesTheFlagOnItsLastUpdate)
{
    // Two checks are needed: finished tells that the flag was reached, and an update count equal
    // to the number of inputs tells that none was left over.
    RunReplay replay(level, PlaySession::fallbackStart);
    const RunReplay::Outcome outcome = replay.play(inputs);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.updates, static_cast<int>(inputs.size()));
    std::cout << GetParam() << ": " << outcome.updates << " updates, " << outcome.gemsTaken << " of " << outcome.gems
              << " gems" << std::endl;
}

TEST_P(RecordedRun, ReachesTheFlagThroughTheGamesPlaySession)
{
    FakeInput input;
    // This flag is static and outlives a test, so a key held at the end of an earlier one could
    // otherwise change the first update here.
    SolidObject::stepKeyWasDown = false;
    std::ostringstream said;
    LevelDocument document(level, said);
    Player player(PlaySession::fallbackStart);
    SoundEffects sounds;
    PlaySession session(player, level, sounds, said);
    document.addListener(session.run().listener());
    session.putPlayerAtStart();
    // One input is one update. Keys of the input before are let go first, or they would stay held;
    // the new state must be in place before update() is called. Left, right and down are held
    // keys, but jumps are a count, so two jumps in one update are sent as two key events.
    for (const RunInput& keys : inputs) {
        input.releaseAllKeys();
        if (keys.left)
            input.press(sf::Keyboard::Left);
        if (keys.right)
            input.press(sf::Keyboard::Right);
        if (keys.down)
            input.press(sf::Keyboard::Down);
        for (int jump = 0; jump < keys.jumps; ++jump)
            session.handleEvent(keyPress(sf::Keyboard::Space));
        session.update();
    }
    EXPECT_EQ(session.run().state(), LevelRun::State::Finished) << said.str();
    // The session makes its own recording from the keys it was given, and that has to equal the
    // inputs that drove it.
    EXPECT_EQ(session.run().lastRun().inputs, inputs) << "the run kept is the one recorded";
    EXPECT_NE(said.str().find("Level complete in " + LevelRun::seconds(static_cast<int>(inputs.size())) + " s"),
        std::string::npos)
        << said.str();
}

TEST_P(RecordedRun, IsTheLevelsTarget)
{
    // The target is found from the level's path: assets/Test.txt leads to assets/runs/Test.run,
    // whose number of inputs is the target.
    EXPECT_EQ(RunReplay::targetUpdates(assetPath(std::string(GetParam()) + ".txt")), static_cast<int>(inputs.size()));
}

// Every level of the level list is one whose recorded run is replayed here, in the list's order.
TEST(BundledLevelList, IsTheLevelsWhoseRunsAreReplayed)
{
    std::vector<std::string> listed;
    std::istringstream list(readFile(assetPath("levels.txt")));
    // Empty lines and those starting with # are no entries. A level added to the list but not to
    // the array above makes the comparison fail.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            listed.push_back(line);
    std::vector<std::string> replayed;
    for (const char* name : bundled)
        replayed.push_back(std::string(name) + ".txt");
    EXPECT_EQ(listed, replayed);
}

TEST(RunReplayTarget, IsNothingWithoutARecordedRunThatReads)
{
    TempDir folder;
    std::filesystem::create_directory(folder.path() + "/runs");
    // Broken.run promises 3 inputs but 0a*2 makes 2, while Fine.run keeps its word. Empty.run is
    // consistent at 0, yet a run of no updates gives no target.
    writeFile(folder.path() + "/runs/Broken.run", "3\n0a*2\n");
    writeFile(folder.path() + "/runs/Fine.run", "3\n0a*3\n");
    writeFile(folder.path() + "/runs/Empty.run", "0\n\n");
    std::filesystem::create_directory(folder.path() + "/runs/Folder.run");
    // No level file is made here: the path alone is used, and Fine with or without its extension
    // leads to runs/Fine.run.
    EXPECT_EQ(RunReplay::targetUpdates(folder.path() + "/Fine.txt"), 3);
    EXPECT_EQ(RunReplay::targetUpdates(folder.path() + "/Fine"), 3);
    EXPECT_EQ(RunReplay::targetUpdates(folder.path() + "/Broken.txt"), std::nullopt);
    EXPECT_EQ(RunReplay::targetUpdates(folder.path() + "/None.txt"), std::nullopt);
    EXPECT_EQ(RunReplay::targetUpdates(folder.path() + "/Empty.txt"), std::nullopt);
    EXPECT_EQ(RunReplay::targetUpdates(folder.path() + "/Folder.txt"), std::nullopt);
    EXPECT_EQ(RunReplay::targetUpdates(folder.path() + "/runs"), std::nullopt);
}

TEST(RunReplayText, IsTheCountThenTheInputsAndNothingElseIsOne)
{
    RunInput right;
    right.right = true;
    RunInput jump = right;
    jump.jumps = 1;
    // Equal neighbours are joined, so three rights become 0a*3. An input without keys is 08, right
    // adds 02 to make 0a, and one jump adds 10 to make 1a, all in hex.
    const std::vector<RunInput> run = {right, right, right, jump, RunInput()};
    EXPECT_EQ(RunReplay::text(run), "5\n0a*3 1a 08\n");
    EXPECT_EQ(RunReplay::fromText(RunReplay::text(run)), run);
    // These cover a missing count or input line, counts one too low and one too high for the five
    // inputs, a further line, a negative count, a count that is no number, a digit that is not
    // hex, and a count beyond a 32-bit int.
    for (const char* notOne : {"", "5", "4\n0a*3 1a 08\n", "6\n0a*3 1a 08\n", "5\n0a*3 1a 08\nmore\n", "-1\n",
             "x\n0a\n", "1\n0g\n", "99999999999\n0a\n"}) {
        SCOPED_TRACE(notOne);
        EXPECT_EQ(RunReplay::fromText(notOne), std::nullopt);
    }
}

} // namespace
