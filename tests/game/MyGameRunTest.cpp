// The run against the clock as the game plays it: when it starts and ends,
// its time, its records and the ghost of the best one, the start cell, and
// the sounds the game asks for.

#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "support/Painting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

using State = LevelRun::State;

// Ground along row 10 (the player stands at y 304), a flag on it in column 12.
constexpr int flagColumn = 12;
void makeRunLevel(Level& level)
{
    level.newLevel(20, 15);
    for (int x = 0; x < 20; ++x)
        level.setBlock(x, 10, LevelBlock("Ground", 1, 0, true, false));
    level.setBlock(flagColumn, 9, LevelBlock("Flag", 5, 2, false, false));
}

class MyGameRunTest : public GameInTempDir {
public:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        prepare(game);
    }

    static void prepare(MyGame& game, const std::function<void(Level&)>& change = makeRunLevel)
    {
        setUpLevel(game, change);
        game.player = Player(sf::Vector2f(100, 100));
    }

    std::string step(MyGame& on)
    {
        CaptureStdout();
        on.update();
        return GetCapturedStdout();
    }
    std::string step() { return step(game); }
    std::string press(MyGame& on, sf::Keyboard::Key key, bool control = false)
    {
        CaptureStdout();
        on.handleEvent(keyPress(key, control));
        return GetCapturedStdout();
    }

    // Updates with no key held until the player stands on the ground (R
    // leaves its last contacts: the first update finds it in the air).
    void standStill(MyGame& on)
    {
        input.releaseAllKeys();
        step(on);
        for (int i = 0; i < 200 && !on.player.isOnGround(); ++i)
            step(on);
        ASSERT_EQ(on.player.getPosition().y, 304.f);
    }

    // Holds the key until the game prints a line; that line, and the
    // updates it took in `updates`.
    std::string holdUntilLine(MyGame& on, sf::Keyboard::Key key, int& updates, int limit = 600)
    {
        input.press(key);
        std::string said;
        for (updates = 1; updates <= limit; ++updates)
            if (!(said = step(on)).empty())
                break;
        input.release(key);
        return said;
    }

    // A run on the level as it is: back to the start, standing, then Down
    // for one update (it starts the run and moves nothing), `delay` updates
    // more, and Right to the goal. Returns the line without its end.
    std::string runWithDelay(MyGame& on, int delay)
    {
        press(on, sf::Keyboard::R);
        standStill(on);
        input.press(sf::Keyboard::Down);
        step(on);
        input.release(sf::Keyboard::Down);
        EXPECT_EQ(on.levelRun().state(), State::Running);
        for (int i = 0; i < delay; ++i)
            step(on);
        int updates = 0;
        std::string line = holdUntilLine(on, sf::Keyboard::Right, updates);
        EXPECT_EQ(on.levelRun().state(), State::Finished);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        return line;
    }

    FakeInput input;
};

TEST_F(MyGameRunTest, ARunStartsAtTheFirstMovementKeyAfterTheStartRAFallOutOrAFinishedRun)
{
    struct Way {
        const char* what;
        std::function<void(MyGameRunTest&, MyGame&)> before; // leaves the game with no run going
    };
    const std::vector<Way> ways = {
        {"the game's start", [](MyGameRunTest&, MyGame&) {}},
        {"R", [](MyGameRunTest& test, MyGame& on) {
             test.input.press(sf::Keyboard::Right);
             test.step(on);
             test.input.release(sf::Keyboard::Right);
             test.press(on, sf::Keyboard::R);
         }},
        {"a fall out", [](MyGameRunTest& test, MyGame& on) {
             test.input.press(sf::Keyboard::Right);
             test.step(on);
             test.input.release(sf::Keyboard::Right);
             on.player.setPosition({100, 2000});
             EXPECT_EQ(test.step(on), "Fell out of the level: back to the start\n");
         }},
        {"a finished run", [](MyGameRunTest& test, MyGame& on) {
             int updates = 0;
             EXPECT_NE(test.holdUntilLine(on, sf::Keyboard::Right, updates), "");
         }},
    };
    struct Key {
        const char* what;
        sf::Keyboard::Key key;
        bool event; // pressed (an event) rather than held (read in the update)
    };
    const std::vector<Key> keys = {{"Right", sf::Keyboard::Right, false}, {"Left", sf::Keyboard::Left, false},
        {"Down", sf::Keyboard::Down, false}, {"Space", sf::Keyboard::Space, true}};
    for (const Way& way : ways) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(key.what) + " after " + way.what);
            TestGame on;
            prepare(on);
            way.before(*this, on);
            const State before = on.levelRun().state();
            EXPECT_NE(before, State::Running);
            // Keys that move nothing, and time, start nothing.
            press(on, sf::Keyboard::F);
            press(on, sf::Keyboard::Y);
            press(on, sf::Keyboard::Y);
            for (int i = 0; i < 40; ++i)
                step(on);
            EXPECT_EQ(on.levelRun().state(), before);
            const sf::Vector2f stood = on.player.getPosition();
            if (key.event) {
                press(on, key.key);
            } else {
                input.press(key.key);
                step(on);
                input.release(key.key);
            }
            EXPECT_EQ(on.levelRun().state(), State::Running);
            // A run after a finished one starts from the start.
            if (before == State::Finished) {
                EXPECT_NE(on.player.getPosition(), stood);
            }
            const PlayerState started = on.levelRun().lastRun().start;
            EXPECT_EQ(started.position, before == State::Finished ? sf::Vector2f(100, 100) : stood);
        }
    }
}

TEST_F(MyGameRunTest, TheTimeIsTheUpdatesFromTheFirstKeyToTheOneThatReachesTheGoal)
{
    standStill(game);
    for (int i = 0; i < 30; ++i) // standing at the start: no run yet
        step();
    int updates = 0;
    const std::string line = holdUntilLine(game, sf::Keyboard::Right, updates);
    EXPECT_EQ(line, "Level complete in " + LevelRun::seconds(updates) + " s\n");
    EXPECT_EQ(game.levelRun().updates(), updates);
    // The box is in the flag's cell only from the last update on.
    EXPECT_GT(game.player.getBounds().left + 16, static_cast<float>(flagColumn * 32));
    // Its banner shows for a few seconds of updates, then goes.
    EXPECT_EQ(game.levelRun().banner(), line.substr(0, line.size() - 1));
    for (int i = 1; i < LevelRun::bannerUpdates; ++i)
        step();
    EXPECT_NE(game.levelRun().banner(), "");
    step();
    EXPECT_EQ(game.levelRun().banner(), "");
}

TEST_F(MyGameRunTest, UpdatesAreSecondsAtTheLoopsSixteenMillisecondsToTheHundredth)
{
    const std::vector<std::pair<int, const char*>> cases = {{0, "0.00"}, {1, "0.02"}, {3, "0.05"}, {62, "0.99"},
        {63, "1.01"}, {1466, "23.46"}, {6250, "100.00"}, {2147483647, "34359738.35"}};
    for (const auto& [updates, text] : cases)
        EXPECT_EQ(LevelRun::seconds(updates), text) << updates;
}

TEST_F(MyGameRunTest, AfterTheGoalThePlayerStandsStillUntilAKeyPressedSince)
{
    int updates = 0;
    input.press(sf::Keyboard::Right);
    ASSERT_NE(holdUntilLine(game, sf::Keyboard::Right, updates), "");
    const sf::Vector2f atGoal = game.player.getPosition();
    input.press(sf::Keyboard::Right); // held on into the goal
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(step(), "");
    input.release(sf::Keyboard::Right);
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_EQ(game.player.getPosition(), atGoal);
    EXPECT_EQ(game.levelRun().state(), State::Finished);
    input.press(sf::Keyboard::Right); // pressed again
    step();
    EXPECT_EQ(game.levelRun().state(), State::Running);
    EXPECT_EQ(game.levelRun().lastRun().start.position, sf::Vector2f(100, 100)); // from the start
}

TEST_F(MyGameRunTest, AGoalThePlayerCannotGetIntoIsNeverReached)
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
        TestGame on;
        prepare(on, c.level);
        int updates = 0;
        EXPECT_EQ(holdUntilLine(on, sf::Keyboard::Right, updates, 400), "");
        EXPECT_EQ(on.levelRun().state(), State::Running);
        EXPECT_EQ(on.player.getBounds().left + 16, static_cast<float>(c.stopsAt * 32)) << "against it";
    }
}

TEST_F(MyGameRunTest, ABestTimeIsBeatenOnlyByAFasterRunOnTheSameLevelUnedited)
{
    const std::string first = runWithDelay(game, 10);
    ASSERT_EQ(first.rfind("Level complete in ", 0), 0u) << first;
    const int base = game.levelRun().updates() - 11; // the run less Down's update and the delay
    const auto time = [base](int delay) { return LevelRun::seconds(base + 1 + delay); };
    EXPECT_EQ(first, "Level complete in " + time(10) + " s");
    EXPECT_EQ(runWithDelay(game, 20), "Level complete in " + time(20) + " s, best " + time(10) + " s");
    EXPECT_EQ(runWithDelay(game, 10), "Level complete in " + time(10) + " s, best " + time(10) + " s");
    EXPECT_EQ(runWithDelay(game, 0), "Level complete in " + time(0) + " s, a new best (was " + time(10) + " s)");

    // Edited during the run (a block painted far off): timed, no record.
    press(game, sf::Keyboard::R);
    standStill(game);
    input.press(sf::Keyboard::Down);
    step();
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
    EXPECT_EQ(runWithDelay(game, 5), "Level complete in " + time(5) + " s");
    // Back as it was, its best is the one of before.
    CaptureStdout();
    game.document.undo();
    GetCapturedStdout();
    EXPECT_EQ(runWithDelay(game, 5), "Level complete in " + time(5) + " s, best " + time(0) + " s");
}

TEST_F(MyGameRunTest, BestTimesAreKeptByLevelFileAndContentFromOneStartToTheNext)
{
    Level level;
    makeRunLevel(level);
    std::ostringstream text;
    level.write(text);
    writeFile("A.txt", text.str());
    writeFile("B.txt", text.str());
    const std::string records = dir.file("state/records");
    const auto started = [&](const std::string& file) {
        auto on = std::make_unique<TestGame>();
        on->files = GameFiles::forLevel(file, "");
        on->keepRecordsIn(records);
        CaptureStdout();
        on->loadContent();
        GetCapturedStdout();
        on->player = Player(sf::Vector2f(100, 100));
        return on;
    };
    std::string best;
    {
        auto a = started("A.txt");
        best = runWithDelay(*a, 0);
        ASSERT_EQ(best.rfind("Level complete in ", 0), 0u);
        best = best.substr(std::string("Level complete in ").size());
    }
    EXPECT_EQ(runWithDelay(*started("A.txt"), 3).substr(std::string("Level complete in ").size() + best.size()),
        ", best " + best) << "the same file, as the next start reads it";
    EXPECT_NE(runWithDelay(*started(dir.file("A.txt")), 3).find(", best " + best), std::string::npos)
        << "the same file by its full name";
    EXPECT_EQ(runWithDelay(*started("B.txt"), 3).find("best"), std::string::npos) << "another file";
    level.setBlock(0, 0, LevelBlock("Stone", 3, 1, true, false));
    std::ostringstream changed;
    level.write(changed);
    writeFile("A.txt", changed.str());
    EXPECT_EQ(runWithDelay(*started("A.txt"), 3).find("best"), std::string::npos) << "the file changed";
}

} // namespace

namespace {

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

TEST_F(MyGameRunTest, TheGhostPlaysTheBestRunAgainExactlyUpdateForUpdate)
{
    // The first run: jumps, an air jump and a press too many, a stretch in
    // step mode with the step key held and pressed again, a turn back.
    standStill(game);
    std::vector<Moment> played;
    int update = 0;
    for (; game.levelRun().state() != State::Finished && update < 600; ++update) {
        input.releaseAllKeys();
        if (update == 0)
            input.press(sf::Keyboard::Down);
        else if (update >= 40 && update < 46)
            input.press(sf::Keyboard::Left);
        else
            input.press(sf::Keyboard::Right);
        if (update == 8 || update == 20 || update == 21)
            press(game, sf::Keyboard::Space);
        if (update == 28 || update == 37)
            press(game, sf::Keyboard::Y);
        if (update == 31 || update == 32 || update == 35)
            input.press(sf::Keyboard::U);
        step();
        played.push_back(momentOf(game.player));
    }
    ASSERT_EQ(game.levelRun().state(), State::Finished);
    ASSERT_FALSE(game.player.stepMode);
    ASSERT_GT(played.size(), 60u);

    // The next run: the player stands; the ghost runs as the first run did.
    press(game, sf::Keyboard::R);
    standStill(game);
    input.press(sf::Keyboard::Down);
    std::vector<Moment> ghost;
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_TRUE(i == 0 || game.levelRun().ghost().moving()) << "stopped before update " << i;
        step();
        input.releaseAllKeys();
        ghost.push_back(momentOf(game.levelRun().ghost().body()));
    }
    EXPECT_EQ(ghost, played);
    EXPECT_FALSE(game.levelRun().ghost().moving()) << "the best run is over";
}

TEST_F(MyGameRunTest, AnEditDuringItsRunDropsTheGhostAndItLeavesThePlayersStepKeyAlone)
{
    ASSERT_NE(runWithDelay(game, 0), "");
    press(game, sf::Keyboard::R);
    standStill(game);
    // The player in step mode, the step key held: it moves once, the ghost
    // every update, and the ghost's updates do not count as the key let go.
    press(game, sf::Keyboard::Y);
    input.press(sf::Keyboard::Down);
    input.press(sf::Keyboard::U);
    game.player.setVelocity({3, 0});
    step();
    const sf::Vector2f moved = game.player.getPosition();
    EXPECT_GT(moved.x, 100);
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(game.player.getPosition(), moved);
    ASSERT_TRUE(game.levelRun().ghost().moving());
    const sf::Vector2f ghostAt = game.levelRun().ghost().body().getPosition();
    EXPECT_NE(ghostAt, sf::Vector2f(100, 304));

    CaptureStdout();
    paintCell(game.document, Brush(), {0, 0});
    GetCapturedStdout();
    step();
    EXPECT_FALSE(game.levelRun().ghost().moving()) << "its level is not this one any more";
}

TEST_F(MyGameRunTest, ThePlayerStartsAtTheLevelsFirstStartCellAndGoesBackThere)
{
    TestGame on;
    prepare(on, [](Level& level) {
        makeRunLevel(level);
        level.setBlock(3, 5, LevelBlock("Start", 1, 2, false, false));
    });
    CaptureStdout();
    on.initialize(); // no player.png here: it says so
    GetCapturedStdout();
    EXPECT_EQ(on.player.getPosition(), sf::Vector2f(96, 160));
    input.press(sf::Keyboard::Right);
    for (int i = 0; i < 20; ++i)
        step(on);
    input.releaseAllKeys();
    press(on, sf::Keyboard::R);
    EXPECT_EQ(on.player.getPosition(), sf::Vector2f(96, 160));
    on.player.setPosition({96, 2000});
    EXPECT_EQ(step(on), "Fell out of the level: back to the start\n");
    EXPECT_EQ(on.player.getPosition(), sf::Vector2f(96, 160));
    // One painted in a row above comes first.
    Brush start;
    start.kind = Brush::Kind::Start;
    CaptureStdout();
    paintCell(on.document, start, {7, 2});
    EXPECT_EQ(GetCapturedStdout(), "Start added at: 7,2\n");
    press(on, sf::Keyboard::R);
    EXPECT_EQ(on.player.getPosition(), sf::Vector2f(224, 64));
}

TEST_F(MyGameRunTest, EachEventOfTheGameAsksForItsSound)
{
    using Effect = SoundEffect;
    struct Case {
        const char* what;
        std::function<void(MyGameRunTest&, TestGame&)> act;
        std::vector<std::pair<Effect, int>> asked; // every other effect: none
    };
    const auto paintAt = [](MyGameRunTest& test, TestGame& on, sf::Mouse::Button button, int updates) {
        test.input.moveMouse({5 * 32 + 16, 10 * 32 + 16}); // a ground cell
        pressButton(on, test.input, button);
        for (int i = 0; i < updates; ++i)
            test.step(on);
        test.input.release(button);
        test.step(on);
    };
    const std::vector<Case> cases = {
        {"a fall and a landing", [](MyGameRunTest& test, TestGame& on) { test.standStill(on); },
            {{Effect::Land, 1}}},
        {"a jump, an air jump and a press too many", [](MyGameRunTest& test, TestGame& on) {
             test.standStill(on);
             test.press(on, sf::Keyboard::Space);
             for (int i = 0; i < 3; ++i)
                 test.step(on);
             test.press(on, sf::Keyboard::Space);
             test.step(on);
             test.press(on, sf::Keyboard::Space);
         },
            {{Effect::Land, 1}, {Effect::Jump, 1}, {Effect::AirJump, 1}}},
        {"a walk along the ground", [](MyGameRunTest& test, TestGame& on) {
             test.standStill(on);
             test.input.press(sf::Keyboard::Right);
             for (int i = 0; i < 30; ++i)
                 test.step(on);
         },
            {{Effect::Land, 1}}},
        {"the brush held over a cell it painted", [&](MyGameRunTest& test, TestGame& on) {
             test.standStill(on);
             paintAt(test, on, sf::Mouse::Left, 20);
         },
            {{Effect::Land, 1}, {Effect::Paint, 1}}},
        {"the right button on the ground", [&](MyGameRunTest& test, TestGame& on) {
             test.standStill(on);
             paintAt(test, on, sf::Mouse::Right, 5);
         },
            {{Effect::Land, 1}, {Effect::Erase, 1}}},
        {"the eraser brush", [&](MyGameRunTest& test, TestGame& on) {
             test.standStill(on);
             test.press(on, sf::Keyboard::Num4);
             paintAt(test, on, sf::Mouse::Left, 5);
         },
            {{Effect::Land, 1}, {Effect::Erase, 1}}},
        {"a save", [](MyGameRunTest& test, TestGame& on) { test.press(on, sf::Keyboard::S, true); },
            {{Effect::Save, 1}}},
        {"a goal", [](MyGameRunTest& test, TestGame& on) {
             test.standStill(on);
             int updates = 0;
             test.holdUntilLine(on, sf::Keyboard::Right, updates);
         },
            {{Effect::Land, 1}, {Effect::Goal, 1}}},
        {"a fall out", [](MyGameRunTest& test, TestGame& on) {
             on.player.setPosition({100, 2000});
             test.step(on);
         },
            {{Effect::FallOut, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame on;
        prepare(on);
        c.act(*this, on);
        input.releaseAllKeys();
        for (std::size_t effect = 0; effect < soundEffectCount; ++effect) {
            int expected = 0;
            for (const auto& [which, count] : c.asked)
                if (static_cast<std::size_t>(which) == effect)
                    expected = count;
            EXPECT_EQ(on.sound().asked(static_cast<Effect>(effect)), expected) << soundEffectFiles[effect];
        }
    }
}

TEST_F(MyGameRunTest, MMutesAndHHidesTheGhostAndTheStatusLineSaysSo)
{
    EXPECT_FALSE(game.sound().muted());
    press(game, sf::Keyboard::M);
    EXPECT_TRUE(game.sound().muted());
    EXPECT_EQ(game.statusLine().text(), "muted");
    press(game, sf::Keyboard::H);
    EXPECT_FALSE(game.levelRun().ghostShown());
    EXPECT_EQ(game.statusLine().text(), "muted  |  ghost hidden");
    press(game, sf::Keyboard::M, true);
    press(game, sf::Keyboard::H);
    EXPECT_FALSE(game.sound().muted());
    EXPECT_TRUE(game.levelRun().ghostShown());
    EXPECT_EQ(game.statusLine().text(), "");
}

} // namespace
