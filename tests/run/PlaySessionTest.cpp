// The play session: the run against the clock as the game plays it (when it
// starts and ends, its time, its records and the ghost of the best one), the
// sounds of the player's movement and the fall out of the level.

#include "run/PlaySession.h"

#include "doubles/FakeInput.h"
#include "editor/Brush.h"
#include "editor/LevelDocument.h"
#include "run/PlayDriving.h"
#include "support/Painting.h"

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
