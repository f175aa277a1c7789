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

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string assetPath(const std::string& name)
{
    return sourceDir() + "/assets/" + name;
}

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

INSTANTIATE_TEST_SUITE_P(Assets, RecordedRun, testing::Values("Test", "Meadow"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_P(RecordedRun, ReachesTheFlagOnItsLastUpdate)
{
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
    SolidObject::stepKeyWasDown = false;
    std::ostringstream said;
    LevelDocument document(level, said);
    Player player(PlaySession::fallbackStart);
    SoundEffects sounds;
    PlaySession session(player, level, sounds, said);
    document.addListener(session.run().listener());
    session.putPlayerAtStart();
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
    EXPECT_EQ(session.run().lastRun().inputs, inputs) << "the run kept is the one recorded";
    EXPECT_NE(said.str().find("Level complete in " + LevelRun::seconds(static_cast<int>(inputs.size())) + " s"),
        std::string::npos)
        << said.str();
}

TEST(RunReplayText, IsTheCountThenTheInputsAndNothingElseIsOne)
{
    RunInput right;
    right.right = true;
    RunInput jump = right;
    jump.jumps = 1;
    const std::vector<RunInput> run = {right, right, right, jump, RunInput()};
    EXPECT_EQ(RunReplay::text(run), "5\n0a*3 1a 08\n");
    EXPECT_EQ(RunReplay::fromText(RunReplay::text(run)), run);
    for (const char* notOne : {"", "5", "4\n0a*3 1a 08\n", "6\n0a*3 1a 08\n", "5\n0a*3 1a 08\nmore\n", "-1\n",
             "x\n0a\n", "1\n0g\n", "99999999999\n0a\n"}) {
        SCOPED_TRACE(notOne);
        EXPECT_EQ(RunReplay::fromText(notOne), std::nullopt);
    }
}

} // namespace
