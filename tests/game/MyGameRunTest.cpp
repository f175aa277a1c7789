// The run against the clock as the game wires it: its records kept by the
// level file from one start to the next, the start cell, the sounds the
// game asks for, and the keys that mute and hide the ghost.

#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "run/PlayDriving.h"
#include "support/Painting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// A game played as a user plays it, its updates and R, for the play helpers.
struct Played {
    // The text of one update is captured and returned, so a test can compare exactly what the game
    // said in that step.
    std::string step()
    {
        CaptureStdout();
        game.update();
        return GetCapturedStdout();
    }
    // What R prints is captured and dropped: the helpers that call this look at the player and the
    // run, not at the text.
    void backToStart()
    {
        CaptureStdout();
        game.handleEvent(keyPress(sf::Keyboard::R));
        GetCapturedStdout();
    }
    const LevelRun& run() const { return game.levelRun(); }

    MyGame& game;
    // It must stay declared after game: members are initialised in the order of their declaration,
    // and this one is bound through game. Putting a new Player into the game keeps it valid, since
    // the object is assigned to, not replaced.
    Player& player = game.player;
};

class MyGameRunTest : public GameInTempDir {
public:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        prepare(game);
    }

    // Static and handed its game, so that a test can prepare further games beside the fixture's
    // own. The player is placed last, at a fixed 100,100 that does not depend on a start cell in
    // the level.
    static void prepare(MyGame& game, const std::function<void(Level&)>& change = makeRunLevel)
    {
        setUpLevel(game, change);
        game.player = Player(sf::Vector2f(100, 100));
    }

    // The temporary Played lives until the end of the return statement, and the text comes back by
    // value, so no reference outlives its game.
    std::string step(MyGame& on) { return Played{on}.step(); }
    std::string press(MyGame& on, sf::Keyboard::Key key, bool control = false)
    {
        CaptureStdout();
        on.handleEvent(keyPress(key, control));
        return GetCapturedStdout();
    }
    void standStill(MyGame& on)
    {
        Played played{on};
        ::standStill(input, played);
    }
    std::string runWithDelay(MyGame& on, int delay)
    {
        Played played{on};
        return ::runWithDelay(input, played, delay);
    }

    // One fake input serves every game a test makes, so a key or button left down for one game is
    // still down for the next.
    FakeInput input;
};

TEST_F(MyGameRunTest, BestTimesAreKeptByLevelFileAndContentFromOneStartToTheNext)
{
    Level level;
    makeRunLevel(level);
    std::ostringstream text;
    level.write(text);
    // Both files hold the same text, so only their names can tell their records apart.
    writeFile("A.txt", text.str());
    writeFile("B.txt", text.str());
    const std::string records = dir.file("state/records");
    // Each call stands for a new start of the program: a fresh game that shares nothing with the
    // earlier ones but the files and the records folder. The level file and the records folder are
    // set before the content is loaded.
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
        // This game is gone at the end of the block, before the next one starts, so the time can
        // only come back through the records.
        auto a = started("A.txt");
        best = runWithDelay(*a, 0);
        ASSERT_EQ(best.rfind("Level complete in ", 0), 0u);
        best = best.substr(std::string("Level complete in ").size());
    }
    // The cut skips the new run's own time by the length of the first one, so it lands on the
    // comma only while both times have equally many characters. The delay of 3 makes this run the
    // slower one, which leaves the first time the best.
    EXPECT_EQ(runWithDelay(*started("A.txt"), 3).substr(std::string("Level complete in ").size() + best.size()),
        ", best " + best) << "the same file, as the next start reads it";
    EXPECT_NE(runWithDelay(*started(dir.file("A.txt")), 3).find(", best " + best), std::string::npos)
        << "the same file by its full name";
    EXPECT_EQ(runWithDelay(*started("B.txt"), 3).find("best"), std::string::npos) << "another file";
    // One changed cell is enough to make it another level: the name A.txt stays, but the old time
    // no longer counts.
    level.setBlock(0, 0, LevelBlock("Stone", 3, 1, true, false));
    std::ostringstream changed;
    level.write(changed);
    writeFile("A.txt", changed.str());
    EXPECT_EQ(runWithDelay(*started("A.txt"), 3).find("best"), std::string::npos) << "the file changed";
}

TEST_F(MyGameRunTest, ThePlayerStartsAtTheLevelsFirstStartCellAndGoesBackThere)
{
    TestGame on;
    prepare(on, [](Level& level) {
        makeRunLevel(level);
        // Cell 3,5 begins at pixel 3 * 32 = 96, 5 * 32 = 160, the position expected below.
        level.setBlock(3, 5, LevelBlock("Start", 1, 2, false, false));
    });
    CaptureStdout();
    on.initialize(); // no player.png here: it says so
    GetCapturedStdout();
    EXPECT_EQ(on.player.getPosition(), sf::Vector2f(96, 160));
    input.press(sf::Keyboard::Right);
    // Twenty updates to the right take the player off the start, so that R has something to undo.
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
    // Column 7 lies to the right of the first start's column 3, so it is the row, 2 before 5, that
    // decides. The new position is 7 * 32 = 224, 2 * 32 = 64.
    paintCell(on.document, start, {7, 2});
    EXPECT_EQ(GetCapturedStdout(), "Start added at: 7,2\n");
    press(on, sf::Keyboard::R);
    EXPECT_EQ(on.player.getPosition(), sf::Vector2f(224, 64));
}

// The player's own sounds are the play session's (tests/run): here, that
// the editor's reach the same sound, beside the landing of the player.
TEST_F(MyGameRunTest, EachEventOfTheGameAsksForItsSound)
{
    using Effect = SoundEffect;
    struct Case {
        const char* what;
        std::function<void(MyGameRunTest&, TestGame&)> act;
        std::vector<std::pair<Effect, int>> asked; // every other effect: none
    };
    // The last step comes after the release, so that the game sees the button up before the sounds
    // are counted.
    const auto paintAt = [](MyGameRunTest& test, TestGame& on, sf::Mouse::Button button, int updates) {
        test.input.moveMouse({5 * 32 + 16, 10 * 32 + 16}); // a ground cell
        pressButton(on, test.input, button);
        for (int i = 0; i < updates; ++i)
            test.step(on);
        test.input.release(button);
        test.step(on);
    };
    const std::vector<Case> cases = {
        {"the brush held over a cell it painted", [&](MyGameRunTest& test, TestGame& on) {
             // Standing still first brings the player down to the ground, which is the one Land
             // expected. The brush is then held for 20 updates but paints its cell, and sounds,
             // only once.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame on;
        prepare(on);
        // A new game for each case starts the counts at zero; the shared input has to be cleared
        // by hand after it.
        c.act(*this, on);
        input.releaseAllKeys();
        expectAsked(on.sound(), c.asked);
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
    // Control makes no difference to M: this press takes the mute off again.
    press(game, sf::Keyboard::M, true);
    press(game, sf::Keyboard::H);
    EXPECT_FALSE(game.sound().muted());
    EXPECT_TRUE(game.levelRun().ghostShown());
    EXPECT_EQ(game.statusLine().text(), "");
}

} // namespace
