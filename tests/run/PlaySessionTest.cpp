// The play session: the run against the clock as the game plays it (when it
// starts and ends, its time, its records and the ghost of the best one), the
// sounds of the player's movement and the fall out of the level.

#include "run/PlaySession.h"

#include "doubles/FakeInput.h"
#include "editor/Brush.h"
#include "editor/LevelDocument.h"
#include "run/PlayDriving.h"
#include "run/ThingsLevel.h"
#include "support/Painting.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using State = LevelRun::State;
using Key = sf::Keyboard::Key;

// The play side of one game without the game: its level kept by a
// document, whose edits reach the run as they do in the game, its player
// and its sound.
class Play {
public:
    explicit Play(const std::function<void(Level&)>& change = makeRunLevel)
    {
        document.addListener(session.run().listener());
        Level changed = level;
        change(changed);
        document.replace(std::move(changed));
    }

    // One update as the game makes it (the banner's time, then play); what it printed.
    std::string step()
    {
        said.str("");
        session.run().tick();
        session.update();
        return said.str();
    }
    // A key press as the game hands it on; what it printed.
    std::string press(Key key)
    {
        said.str("");
        session.handleEvent(keyPress(key));
        return said.str();
    }
    // R.
    void backToStart() { session.putPlayerAtStart(); }
    // Y: the game hands the key on as it hands every event, and turns step mode on or off.
    void switchStepMode()
    {
        press(sf::Keyboard::Y);
        player.stepMode = !player.stepMode;
    }
    const LevelRun& run() const { return session.run(); }

    std::ostringstream said; // what the session printed
    Level level;
    LevelDocument document{level};
    Player player{sf::Vector2f(100, 100)};
    SoundEffects sounds;
    PlaySession session{player, level, sounds, said};
};

class PlaySessionTest : public testing::Test {
public:
    void SetUp() override { SolidObject::stepKeyWasDown = false; }
    void TearDown() override { SolidObject::stepKeyWasDown = false; }

    std::string holdUntilLine(Play& on, Key key, int& updates, int limit = 600)
    {
        return ::holdUntilLine(input, on, key, updates, limit);
    }

    FakeInput input;
    Play game;
};

TEST_F(PlaySessionTest, ARunStartsAtTheFirstMovementKeyAfterTheStartRAFallOutOrAFinishedRun)
{
    struct Way {
        const char* what;
        std::function<void(PlaySessionTest&, Play&)> before; // leaves the game with no run going
    };
    const std::vector<Way> ways = {
        {"the game's start", [](PlaySessionTest&, Play&) {}},
        {"R", [](PlaySessionTest& test, Play& on) {
             test.input.press(sf::Keyboard::Right);
             on.step();
             test.input.release(sf::Keyboard::Right);
             on.backToStart();
         }},
        {"a fall out", [](PlaySessionTest& test, Play& on) {
             test.input.press(sf::Keyboard::Right);
             on.step();
             test.input.release(sf::Keyboard::Right);
             on.player.setPosition({100, 2000});
             EXPECT_EQ(on.step(), "Fell out of the level: back to the start\n");
         }},
        {"a finished run", [](PlaySessionTest& test, Play& on) {
             int updates = 0;
             EXPECT_NE(test.holdUntilLine(on, sf::Keyboard::Right, updates), "");
         }},
    };
    struct PressedKey {
        const char* what;
        Key key;
        bool event; // pressed (an event) rather than held (read in the update)
    };
    const std::vector<PressedKey> keys = {{"Right", sf::Keyboard::Right, false}, {"Left", sf::Keyboard::Left, false},
        {"Down", sf::Keyboard::Down, false}, {"Space", sf::Keyboard::Space, true}};
    for (const Way& way : ways) {
        for (const PressedKey& key : keys) {
            SCOPED_TRACE(std::string(key.what) + " after " + way.what);
            Play on;
            way.before(*this, on);
            const State before = on.run().state();
            EXPECT_NE(before, State::Running);
            // Keys that move nothing, and time, start nothing.
            on.press(sf::Keyboard::F);
            on.switchStepMode();
            on.switchStepMode();
            for (int i = 0; i < 40; ++i)
                on.step();
            EXPECT_EQ(on.run().state(), before);
            const sf::Vector2f stood = on.player.getPosition();
            if (key.event) {
                on.press(key.key);
            } else {
                input.press(key.key);
                on.step();
                input.release(key.key);
            }
            EXPECT_EQ(on.run().state(), State::Running);
            // A run after a finished one starts from the start.
            if (before == State::Finished) {
                EXPECT_NE(on.player.getPosition(), stood);
            }
            const PlayerState started = on.run().lastRun().start;
            EXPECT_EQ(started.position, before == State::Finished ? sf::Vector2f(100, 100) : stood);
        }
    }
}

TEST_F(PlaySessionTest, TheTimeIsTheUpdatesFromTheFirstKeyToTheOneThatReachesTheGoal)
{
    standStill(input, game);
    for (int i = 0; i < 30; ++i) // standing at the start: no run yet
        game.step();
    int updates = 0;
    const std::string line = holdUntilLine(game, sf::Keyboard::Right, updates);
    EXPECT_EQ(line, "Level complete in " + LevelRun::seconds(updates) + " s\n");
    EXPECT_EQ(game.run().updates(), updates);
    // The box is in the flag's cell only from the last update on.
    EXPECT_GT(game.player.getBounds().left + 16, static_cast<float>(flagColumn * 32));
    // Its banner shows for a few seconds of updates, then goes.
    EXPECT_EQ(game.run().banner(), line.substr(0, line.size() - 1));
    for (int i = 1; i < LevelRun::bannerUpdates; ++i)
        game.step();
    EXPECT_NE(game.run().banner(), "");
    game.step();
    EXPECT_EQ(game.run().banner(), "");
}

TEST_F(PlaySessionTest, AfterTheGoalThePlayerStandsStillUntilAKeyPressedSince)
{
    int updates = 0;
    input.press(sf::Keyboard::Right);
    ASSERT_NE(holdUntilLine(game, sf::Keyboard::Right, updates), "");
    const sf::Vector2f atGoal = game.player.getPosition();
    input.press(sf::Keyboard::Right); // held on into the goal
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(game.step(), "");
    input.release(sf::Keyboard::Right);
    for (int i = 0; i < 30; ++i)
        game.step();
    EXPECT_EQ(game.player.getPosition(), atGoal);
    EXPECT_EQ(game.run().state(), State::Finished);
    input.press(sf::Keyboard::Right); // pressed again
    game.step();
    EXPECT_EQ(game.run().state(), State::Running);
    EXPECT_EQ(game.run().lastRun().start.position, sf::Vector2f(100, 100)); // from the start
}

TEST_F(PlaySessionTest, AGoalThePlayerCannotGetIntoIsNeverReached)
{
    struct Case {
        const char* what;
        std::function<void(Level&)> level;
        int stopsAt; // the column the player stands against
    };
    const std::vector<Case> cases = {
        {"a flag walled in", [](Level& level) {
             makeRunLevel(level);
             for (int y = 7; y <= 9; ++y) {
                 level.setBlock(flagColumn - 1, y, LevelBlock("Wall", 3, 1, true, false));
                 level.setBlock(flagColumn + 1, y, LevelBlock("Wall", 3, 1, true, false));
             }
             level.setBlock(flagColumn, 8, LevelBlock("Wall", 3, 1, true, false));
         }, flagColumn - 1},
        {"a solid flag", [](Level& level) {
             makeRunLevel(level);
             level.setBlock(flagColumn, 9, LevelBlock("Flag", 5, 2, true, false));
             level.setBlock(flagColumn, 8, LevelBlock("Flag", 5, 2, true, false));
         }, flagColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play on(c.level);
        int updates = 0;
        EXPECT_EQ(holdUntilLine(on, sf::Keyboard::Right, updates, 400), "");
        EXPECT_EQ(on.run().state(), State::Running);
        EXPECT_EQ(on.player.getBounds().left + 16, static_cast<float>(c.stopsAt * 32)) << "against it";
    }
}

TEST_F(PlaySessionTest, ABestTimeIsBeatenOnlyByAFasterRunOnTheSameLevelUnedited)
{
    const auto runWithDelay = [this](int delay) { return ::runWithDelay(input, game, delay); };
    const std::string first = runWithDelay(10);
    ASSERT_EQ(first.rfind("Level complete in ", 0), 0u) << first;
    const int base = game.run().updates() - 11; // the run less Down's update and the delay
    const auto time = [base](int delay) { return LevelRun::seconds(base + 1 + delay); };
    EXPECT_EQ(first, "Level complete in " + time(10) + " s");
    EXPECT_EQ(runWithDelay(20), "Level complete in " + time(20) + " s, best " + time(10) + " s");
    EXPECT_EQ(runWithDelay(10), "Level complete in " + time(10) + " s, best " + time(10) + " s");
    EXPECT_EQ(runWithDelay(0), "Level complete in " + time(0) + " s, a new best (was " + time(10) + " s)");

    // Edited during the run (a block painted far off): timed, no record.
    game.backToStart();
    standStill(input, game);
    input.press(sf::Keyboard::Down);
    game.step();
    input.release(sf::Keyboard::Down);
    CaptureStdout();
    paintCell(game.document, Brush(), {0, 0});
    game.document.endStroke();
    GetCapturedStdout();
    int updates = 0;
    const std::string edited = holdUntilLine(game, sf::Keyboard::Right, updates);
    EXPECT_EQ(edited, "Level complete in " + LevelRun::seconds(1 + updates) + " s (the level was edited: no record)\n");
    EXPECT_EQ(updates, base);
    // The edited level is another: it has no best yet.
    EXPECT_EQ(runWithDelay(5), "Level complete in " + time(5) + " s");
    // Back as it was, its best is the one of before.
    CaptureStdout();
    game.document.undo();
    GetCapturedStdout();
    EXPECT_EQ(runWithDelay(5), "Level complete in " + time(5) + " s, best " + time(0) + " s");
}

// What the run's player was, update by update: enough to tell two players apart.
struct Moment {
    sf::Vector2f position;
    sf::Vector2f velocity;
    float spinAngle;
    bool facingLeft;
    bool operator==(const Moment& other) const
    {
        return position == other.position && velocity == other.velocity && spinAngle == other.spinAngle
            && facingLeft == other.facingLeft;
    }
};

Moment momentOf(const Player& player)
{
    return {player.getPosition(), player.getVelocity(), player.spinAngle, player.facingLeft};
}

void PrintTo(const Moment& moment, std::ostream* out)
{
    *out << "(" << moment.position.x << ", " << moment.position.y << ") moving (" << moment.velocity.x << ", "
         << moment.velocity.y << ") spin " << moment.spinAngle << (moment.facingLeft ? " facing left" : "");
}

TEST_F(PlaySessionTest, TheGhostPlaysTheBestRunAgainExactlyUpdateForUpdate)
{
    // The first run: jumps, an air jump and a press too many, a stretch in
    // step mode with the step key held and pressed again, a turn back.
    standStill(input, game);
    std::vector<Moment> played;
    int update = 0;
    for (; game.run().state() != State::Finished && update < 600; ++update) {
        input.releaseAllKeys();
        if (update == 0)
            input.press(sf::Keyboard::Down);
        else if (update >= 40 && update < 46)
            input.press(sf::Keyboard::Left);
        else
            input.press(sf::Keyboard::Right);
        if (update == 8 || update == 20 || update == 21)
            game.press(sf::Keyboard::Space);
        if (update == 28 || update == 37)
            game.switchStepMode();
        if (update == 31 || update == 32 || update == 35)
            input.press(sf::Keyboard::U);
        game.step();
        played.push_back(momentOf(game.player));
    }
    ASSERT_EQ(game.run().state(), State::Finished);
    ASSERT_FALSE(game.player.stepMode);
    ASSERT_GT(played.size(), 60u);

    // The next run: the player stands; the ghost runs as the first run did.
    game.backToStart();
    standStill(input, game);
    input.press(sf::Keyboard::Down);
    std::vector<Moment> ghost;
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_TRUE(i == 0 || game.run().ghost().moving()) << "stopped before update " << i;
        game.step();
        input.releaseAllKeys();
        ghost.push_back(momentOf(game.run().ghost().body()));
    }
    EXPECT_EQ(ghost, played);
    EXPECT_FALSE(game.run().ghost().moving()) << "the best run is over";
}

TEST_F(PlaySessionTest, AnEditDuringItsRunDropsTheGhostAndItLeavesThePlayersStepKeyAlone)
{
    ASSERT_NE(runWithDelay(input, game, 0), "");
    game.backToStart();
    standStill(input, game);
    // The player in step mode, the step key held: it moves once, the ghost
    // every update, and the ghost's updates do not count as the key let go.
    game.switchStepMode();
    input.press(sf::Keyboard::Down);
    input.press(sf::Keyboard::U);
    game.player.setVelocity({3, 0});
    game.step();
    const sf::Vector2f moved = game.player.getPosition();
    EXPECT_GT(moved.x, 100);
    for (int i = 0; i < 5; ++i)
        game.step();
    EXPECT_EQ(game.player.getPosition(), moved);
    ASSERT_TRUE(game.run().ghost().moving());
    const sf::Vector2f ghostAt = game.run().ghost().body().getPosition();
    EXPECT_NE(ghostAt, sf::Vector2f(100, 304));

    CaptureStdout();
    paintCell(game.document, Brush(), {0, 0});
    GetCapturedStdout();
    game.step();
    EXPECT_FALSE(game.run().ghost().moving()) << "its level is not this one any more";
}

TEST_F(PlaySessionTest, EachMovementAsksForItsSound)
{
    using Effect = SoundEffect;
    struct Case {
        const char* what;
        std::function<void(PlaySessionTest&, Play&)> act;
        std::vector<std::pair<Effect, int>> asked; // every other effect: none
    };
    const std::vector<Case> cases = {
        {"a fall and a landing", [](PlaySessionTest& test, Play& on) { standStill(test.input, on); },
            {{Effect::Land, 1}}},
        {"a jump, an air jump and a press too many", [](PlaySessionTest& test, Play& on) {
             standStill(test.input, on);
             on.press(sf::Keyboard::Space);
             for (int i = 0; i < 3; ++i)
                 on.step();
             on.press(sf::Keyboard::Space);
             on.step();
             on.press(sf::Keyboard::Space);
         },
            {{Effect::Land, 1}, {Effect::Jump, 1}, {Effect::AirJump, 1}}},
        {"a walk along the ground", [](PlaySessionTest& test, Play& on) {
             standStill(test.input, on);
             test.input.press(sf::Keyboard::Right);
             for (int i = 0; i < 30; ++i)
                 on.step();
         },
            {{Effect::Land, 1}}},
        {"a goal", [](PlaySessionTest& test, Play& on) {
             standStill(test.input, on);
             int updates = 0;
             test.holdUntilLine(on, sf::Keyboard::Right, updates);
         },
            {{Effect::Land, 1}, {Effect::Goal, 1}}},
        {"a fall out", [](PlaySessionTest&, Play& on) {
             on.player.setPosition({100, 2000});
             on.step();
         },
            {{Effect::FallOut, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play on;
        c.act(*this, on);
        input.releaseAllKeys();
        expectAsked(on.sounds, c.asked);
    }
}

// The run level with things on the ground's row 9, one letter a column
// (ThingsLevel's letters), and more in `above` on row 8.
std::function<void(Level&)> runLevelWith(std::string onGround, std::string above = "")
{
    return [onGround, above](Level& level) {
        makeRunLevel(level);
        for (std::size_t x = 0; x < onGround.size(); ++x)
            if (onGround[x] != '.')
                level.setBlock(static_cast<int>(x), 9, things::blockOf(onGround[x]));
        for (std::size_t x = 0; x < above.size(); ++x)
            if (above[x] != '.')
                level.setBlock(static_cast<int>(x), 8, things::blockOf(above[x]));
    };
}

TEST_F(PlaySessionTest, AHurtOrAFallAfterACheckpointIsSaidAndHeardAndTheRunAndItsClockGoOn)
{
    using Effect = SoundEffect;
    struct Case {
        const char* what;
        std::function<void(Level&)> level;
        std::function<void(Play&)> then; // after the player has stood and a run has started
        std::vector<std::string> lines;  // each said while Right is held, in turn
        sf::Vector2f at;                 // where the player is once the last is said
        std::vector<std::pair<Effect, int>> asked; // every other effect: none
    };
    const sf::Vector2f start(100, 100);
    const auto nothing = [](Play&) {};
    const std::vector<Case> cases = {
        {"spikes", runLevelWith("......x"), nothing, {"Hurt: back to the start\n"}, start,
            {{Effect::Land, 1}, {Effect::Hurt, 1}}},
        {"a checkpoint, then spikes", runLevelWith(".....c.....x"), nothing,
            {"Checkpoint reached at: 5,9\n", "Hurt: back to the checkpoint\n"}, sf::Vector2f(5 * 32, 9 * 32),
            {{Effect::Land, 1}, {Effect::Checkpoint, 1}, {Effect::Hurt, 1}}},
        {"a walker met from the side", runLevelWith(".........w"), nothing, {"Hurt: back to the start\n"}, start,
            {{Effect::Land, 1}, {Effect::Hurt, 1}}},
        // Past the checkpoint the player is put far below the level.
        {"a fall after a checkpoint", runLevelWith(".....c"),
            [](Play& on) { on.player.setPosition({200, 2000}); },
            {"Checkpoint reached at: 5,9\n", "Fell out of the level: back to the checkpoint\n"},
            sf::Vector2f(5 * 32, 9 * 32), {{Effect::Land, 1}, {Effect::Checkpoint, 1}, {Effect::FallOut, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play on(c.level);
        standStill(input, on);
        int total = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            if (i == 1)
                c.then(on);
            int updates = 0;
            EXPECT_EQ(holdUntilLine(on, sf::Keyboard::Right, updates, 200), c.lines[i]);
            total += updates;
        }
        EXPECT_EQ(on.player.getPosition(), c.at);
        EXPECT_EQ(on.player.getVelocity(), sf::Vector2f(0, 0));
        EXPECT_EQ(on.run().state(), State::Running);
        EXPECT_EQ(on.run().updates(), total) << "the clock goes on";
        expectAsked(on.sounds, c.asked);
    }
}

TEST_F(PlaySessionTest, AFallBackToACheckpointOverAPitIsSaidOnceUntilThePlayerHasStoodOnSomething)
{
    // The checkpoint hangs over the middle of a gap three cells wide, down to the level's bottom.
    Play on([](Level& level) {
        runLevelWith("......c")(level);
        for (int x = 5; x <= 7; ++x)
            level.setBlock(x, 10, LevelBlock());
    });
    standStill(input, on);
    int updates = 0;
    ASSERT_EQ(holdUntilLine(on, sf::Keyboard::Right, updates), "Checkpoint reached at: 6,9\n");
    std::string said;
    for (int update = 0; update < 20 * 1000 / LevelRun::millisecondsPerUpdate; ++update)
        said += on.step();
    EXPECT_EQ(said, "Fell out of the level: back to the checkpoint\n");
    EXPECT_EQ(on.sounds.asked(SoundEffect::FallOut), 1);
    EXPECT_EQ(on.run().state(), State::Running);
}

TEST_F(PlaySessionTest, GemsStompsAndSpringsAreHeardAndAStompedWalkerStaysDownUntilTheRunStartsAgain)
{
    using Effect = SoundEffect;
    // Two gems on the ground; under the player falling from the start a
    // spring, or a walker in column 2 that comes under it.
    Play gems(runLevelWith(".....*.*"));
    Play spring(runLevelWith("...j"));
    Play walker(runLevelWith("..w"));
    for (Play* on : {&gems, &spring, &walker}) {
        // A run from the first update: Down moves nothing sideways.
        input.press(sf::Keyboard::Down);
        on->step();
        input.releaseAllKeys();
        for (int i = 0; i < 80; ++i)
            on->step();
    }
    EXPECT_EQ(walker.session.things().walkersDefeated(), 1);
    expectAsked(walker.sounds, {{Effect::Land, 1}, {Effect::Stomp, 1}});
    // Landing on a spring sounds as the spring alone.
    expectAsked(spring.sounds, {{Effect::Spring, 1}});
    input.press(sf::Keyboard::Right);
    for (int i = 0; i < 50; ++i)
        gems.step();
    input.releaseAllKeys();
    EXPECT_EQ(gems.session.things().gemsTaken(), 2);
    expectAsked(gems.sounds, {{Effect::Land, 1}, {Effect::Gem, 2}});
    // R: every thing as the level has it.
    for (Play* on : {&gems, &walker})
        on->backToStart();
    EXPECT_EQ(gems.session.things().gemsTaken(), 0);
    EXPECT_EQ(walker.session.things().walkersDefeated(), 0);
}

TEST_F(PlaySessionTest, TheFinishLineCountsTheGemsTakenAndTheLevelKeepsThemAll)
{
    Play on(runLevelWith(".....*", "........*"));
    const std::vector<LevelBlock> before = on.level.blocks;
    const std::uint64_t revision = on.document.revision();
    standStill(input, on);
    int updates = 0;
    const std::string first = holdUntilLine(on, sf::Keyboard::Right, updates);
    EXPECT_EQ(first, "Level complete in " + LevelRun::seconds(updates) + " s, 1 of 2 gems\n");
    EXPECT_EQ(on.run().banner() + "\n", first);
    EXPECT_EQ(on.document.revision(), revision);
    EXPECT_FALSE(on.document.isModified());
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_TRUE(sameBlock(on.level.blocks[i], before[i])) << i;
    // The next run has them all back, and says the best after the count.
    on.backToStart();
    standStill(input, on);
    const std::string second = holdUntilLine(on, sf::Keyboard::Right, updates);
    EXPECT_EQ(second,
        "Level complete in " + LevelRun::seconds(updates) + " s, 1 of 2 gems, best " + LevelRun::seconds(updates)
            + " s\n");
}

TEST(LevelRunLine, TheGemsComeAfterTheTimeAndBeforeWhatTheRecordSays)
{
    using Verdict = RecordBook::Verdict;
    struct Case {
        int taken;
        int gems;
        Verdict verdict;
        const char* line;
    };
    const std::vector<Case> cases = {
        {0, 0, Verdict::First, "Level complete in 1.60 s"},
        {0, 0, Verdict::Worse, "Level complete in 1.60 s, best 0.80 s"},
        {4, 5, Verdict::First, "Level complete in 1.60 s, 4 of 5 gems"},
        {0, 1, Verdict::Worse, "Level complete in 1.60 s, 0 of 1 gems, best 0.80 s"},
        {5, 5, Verdict::Better, "Level complete in 1.60 s, 5 of 5 gems, a new best (was 0.80 s)"},
        {2, 3, Verdict::Edited, "Level complete in 1.60 s, 2 of 3 gems (the level was edited: no record)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelRun::line(100, 50, c.verdict, LevelRun::gemsText(c.taken, c.gems)), c.line);
}

TEST_F(PlaySessionTest, TheGhostPlaysTheBestRunAgainExactlyAmongTheThings)
{
    // A walker to stomp (it comes under the falling player), a checkpoint,
    // one that hurts from the side and spikes on the way to the flag, and a
    // wall beyond it that no jump passes.
    Play on([](Level& level) {
        runLevelWith("..w...c.w.x")(level);
        for (int y = 0; y < 10; ++y)
            level.setBlock(flagColumn + 1, y, things::blockOf('g'));
    });
    const auto playRun = [&](std::vector<Moment>& moments, std::vector<std::string>& said) {
        for (int update = 0; on.run().state() != State::Finished && update < 900; ++update) {
            input.releaseAllKeys();
            input.press(update < 60 ? sf::Keyboard::Down : sf::Keyboard::Right);
            if (update % 45 == 44)
                on.press(sf::Keyboard::Space);
            for (const std::string& line : linesOf(on.step()))
                said.push_back(line);
            moments.push_back(momentOf(on.player));
        }
        input.releaseAllKeys();
    };
    std::vector<Moment> played;
    std::vector<std::string> said;
    playRun(played, said);
    ASSERT_EQ(on.run().state(), State::Finished) << testing::PrintToString(said);
    // The run met the things: hurt at least once, and stomped.
    EXPECT_NE(std::find(said.begin(), said.end(), "Hurt: back to the checkpoint"), said.end())
        << testing::PrintToString(said);
    EXPECT_GE(on.sounds.asked(SoundEffect::Stomp), 1);

    on.backToStart();
    std::vector<Moment> ghost;
    input.press(sf::Keyboard::Down);
    for (std::size_t i = 0; i < played.size(); ++i) {
        on.step();
        ghost.push_back(momentOf(on.run().ghost().body()));
    }
    input.releaseAllKeys();
    EXPECT_EQ(ghost, played);
}

// A level with nothing to stand on (Control+N's) would put the player back
// every second for as long as it is played: the game says so once, and
// again only after the player has stood on something or the level changed.
TEST_F(PlaySessionTest, AFallOutIsSaidOnceUntilThePlayerHasStoodOnSomethingOrTheLevelHasChanged)
{
    const std::string line = "Fell out of the level: back to the start\n";
    const auto fallOut = [](Play& on) {
        on.player.setPosition({100, 2000});
        return on.step();
    };
    struct Case {
        const char* what;
        std::function<void(PlaySessionTest&, Play&)> between; // the first fall out and the second
        bool saidAgain;
    };
    const std::vector<Case> cases = {
        {"at once", [](PlaySessionTest&, Play&) {}, false},
        {"after R", [](PlaySessionTest&, Play& on) { on.backToStart(); }, false},
        {"after some updates in the air", [](PlaySessionTest&, Play& on) {
             for (int i = 0; i < 10; ++i)
                 on.step();
             EXPECT_FALSE(on.player.isOnGround());
         },
            false},
        {"after standing on the ground", [](PlaySessionTest& test, Play& on) { standStill(test.input, on); }, true},
        {"after an edit of the level", [](PlaySessionTest&, Play& on) {
             CaptureStdout();
             paintCell(on.document, Brush(), {0, 0});
             GetCapturedStdout();
         },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play on;
        EXPECT_EQ(fallOut(on), line);
        c.between(*this, on);
        EXPECT_EQ(fallOut(on), c.saidAgain ? line : "");
        EXPECT_EQ(on.player.getPosition(), sf::Vector2f(100, 100)) << "put back all the same";
        EXPECT_EQ(on.sounds.asked(SoundEffect::FallOut), c.saidAgain ? 2 : 1);
        input.releaseAllKeys();
    }

    // Twenty seconds in a level with nothing in it: put back again and again, said once.
    Play empty([](Level& level) { level.newLevel(20, 15); });
    std::string said;
    for (int update = 0; update < 20 * 1000 / LevelRun::millisecondsPerUpdate; ++update)
        said += empty.step();
    EXPECT_EQ(said, line);
}

} // namespace
