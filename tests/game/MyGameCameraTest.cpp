// The game's use of the camera on levels larger than the window, and the way
// back for a player who falls out of a level.

#include "game/CameraChecks.h"
#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const char* const fellOutLine = "Fell out of the level: back to the start\n";

class MyGameCameraTest : public GameInTempDir {
protected:
    // A 120 x 30 level, wider and taller than the window.
    void makeLargeLevel()
    {
        setUpLevel(game, [&](Level& level) { level.newLevel(120, 30); });
        game.camera.setLevelSize({120 * 32, 30 * 32});
    }

    FakeInput input;
};

TEST_F(MyGameCameraTest, APlayerWhollyMoreThanAWindowHeightBelowTheLevelGoesBackToTheStartAsWithR)
{
    struct Case {
        int rows;
        float top; // of the player's box
        bool back;
    };
    const std::vector<Case> cases = {
        {15, 900, false},
        {15, 960, false}, // 480 below the bottom edge at 480: not more
        {15, 960.5f, true},
        {15, 5000, true},
        {30, 1400, false},
        {30, 1441, true},
        {0, 480, false}, // no level: its bottom edge is at 0
        {0, 481, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, top at " << c.top);
        setUpLevel(game, [&](Level& level) { level.newLevel(20, c.rows); });
        game.player = Player(sf::Vector2f(-300, c.top)); // beside the level, too: only the height counts
        game.player.stepMode = true; // holds it where it is put
        game.player.setVelocity({4, 9});
        game.player.facingLeft = true;
        game.camera.panBy({1, 1});

        EXPECT_EQ(updateOnce(), c.back ? fellOutLine : "");

        EXPECT_EQ(game.player.getPosition(), c.back ? sf::Vector2f(100, 100) : sf::Vector2f(-300, c.top));
        EXPECT_EQ(game.player.getVelocity(), c.back ? sf::Vector2f(0, 0) : sf::Vector2f(4, 9));
        EXPECT_TRUE(game.player.stepMode); // as R leaves them
        EXPECT_TRUE(game.player.facingLeft);
        EXPECT_EQ(followsThePlayer(game.camera), c.back);
    }
}

TEST_F(MyGameCameraTest, APlayerFallingThroughAnEmptyLevelComesBackOnceItIsFarEnoughBelow)
{
    setUpLevel(game, [&](Level& level) { level.newLevel(20, 15); });
    game.player = Player(sf::Vector2f(100, 100));
    // Until the player is at the start again, at rest, after falling from it; what the game said on the way.
    const auto updatesUntilBack = [this](std::string& said) {
        said.clear();
        int updates = 0;
        do {
            said += updateOnce();
            ++updates;
        } while (updates < 1000
            && !(updates > 1 && game.player.getPosition() == sf::Vector2f(100, 100)
                && game.player.getVelocity() == sf::Vector2f(0, 0)));
        return updates;
    };
    std::string said;
    const int firstFall = updatesUntilBack(said);
    EXPECT_EQ(said, fellOutLine);
    // Top at 960 is not yet out; the fall from 100 takes many updates.
    EXPECT_GT(firstFall, 20);
    EXPECT_LT(firstFall, 1000);

    // Put back at rest, it falls again just as it did from the start; with
    // nothing stood on between, the game has said so already.
    EXPECT_EQ(updatesUntilBack(said), firstFall);
    EXPECT_EQ(said, "");
}

TEST_F(MyGameCameraTest, TheKeysThatMoveThePlayerAndRMakeTheCameraFollowAgain)
{
    struct Case {
        sf::Keyboard::Key key;
        bool follows;
    };
    const std::vector<Case> cases = {
        {sf::Keyboard::Left, true},
        {sf::Keyboard::Right, true},
        {sf::Keyboard::Down, true},
        {sf::Keyboard::Space, true},
        {sf::Keyboard::Up, false},
        {sf::Keyboard::U, false},
        {sf::Keyboard::LControl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        game.camera = Camera();
        makeLargeLevel();
        game.player = Player(sf::Vector2f(100, 100));
        game.camera.panBy({2000, 300});
        input.press(c.key);
        updateOnce();
        input.release(c.key);
        EXPECT_EQ(followsThePlayer(game.camera), c.follows);
        EXPECT_EQ(game.camera.scroll(), c.follows ? sf::Vector2i(0, 0) : sf::Vector2i(2000, 300));
    }

    game.camera.panBy({2000, 300});
    CaptureStdout();
    game.handleEvent(keyPress(sf::Keyboard::R));
    GetCapturedStdout();
    EXPECT_TRUE(followsThePlayer(game.camera));
}

TEST_F(MyGameCameraTest, OnALargeLevelTheCameraFollowsThePlayerEveryUpdate)
{
    makeLargeLevel();
    game.player = Player(sf::Vector2f(1000, 700)); // centre (1008, 708)
    game.player.stepMode = true;
    updateOnce();
    EXPECT_EQ(game.camera.scroll(), sf::Vector2i(581, 388));
    EXPECT_TRUE(game.camera.inUse());
}

TEST_F(MyGameCameraTest, ALevelThatFitsTheWindowLeavesTheCameraUnused)
{
    setUpLevel(game, [&](Level& level) { level.newLevel(20, 15); });
    game.player = Player(sf::Vector2f(100, 100));
    input.press(sf::Keyboard::Right);
    for (int update = 0; update < 200; ++update)
        updateOnce();
    EXPECT_FALSE(game.camera.inUse());
    EXPECT_EQ(game.camera.scroll(), sf::Vector2i(0, 0));
}

TEST_F(MyGameCameraTest, TheMouseEditsTheWorldCellUnderTheCursorThroughTheCamera)
{
    struct Case {
        const char* what;
        int zoomNotches; // at the window's corner, before the pan
        sf::Vector2i pan;
        sf::Vector2i cursor;
        std::optional<sf::Vector2i> cell;
    };
    const std::vector<Case> cases = {
        {"scrolled right", 0, {100, 0}, {10, 10}, sf::Vector2i(3, 0)},
        {"scrolled right and down, the window's last pixel", 0, {100, 50}, {639, 479}, sf::Vector2i(23, 16)},
        {"scrolled by a cell exactly", 0, {32, 32}, {0, 0}, sf::Vector2i(1, 1)},
        {"zoom 1/2", -1, {0, 0}, {100, 100}, sf::Vector2i(6, 6)},
        {"zoom 2, scrolled", 1, {2000, 400}, {1, 1}, sf::Vector2i(31, 6)},
        {"right of the window, over the level", 0, {0, 0}, {640, 10}, std::nullopt},
        {"left of the window, over the level", 0, {100, 0}, {-1, 10}, std::nullopt},
        {"below the window, over the level", 0, {0, 0}, {10, 480}, std::nullopt},
        {"in the window, above the level at zoom 1/4", -2, {0, 0}, {10, 100}, std::nullopt},
    };
    pressButton(game, input, sf::Mouse::Left);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeLargeLevel();
        game.camera = Camera();
        game.camera.setLevelSize({120 * 32, 30 * 32});
        game.camera.zoomAt({0, 0}, c.zoomNotches);
        game.camera.panBy(c.pan);
        input.moveMouse(c.cursor);

        const std::string output = updateOnce();

        if (c.cell) {
            EXPECT_EQ(output,
                "Platform added at: " + std::to_string(c.cell->x) + "," + std::to_string(c.cell->y) + "\n");
            EXPECT_EQ(game.level.getBlock(c.cell->x, c.cell->y).name, "Block");
        } else {
            EXPECT_EQ(output, "");
        }
    }
}


// Zoomed out, a level smaller than the window sits in its middle, with the
// window's own pixels left of and above it. A click there, less than a cell
// from the level's edge, is over column or row -1 and edits nothing; it is
// no nearer to cell 0 for being within a cell of it.
TEST_F(MyGameCameraTest, AtAZoomBelowOneAClickJustOutsideACentredLevelEditsNothing)
{
    struct Case {
        const char* what;
        int zoomNotches;
        sf::Vector2i cursor;
        std::optional<sf::Vector2i> cell;
    };
    // 20 x 15 cells: 320 x 240 pixels at zoom 1/2, from (160, 120); 160 x 120 at 1/4, from (240, 180).
    const std::vector<Case> cases = {
        {"zoom 1/2, a pixel left of the level", -1, {159, 200}, std::nullopt},
        {"zoom 1/2, most of a cell left of it", -1, {145, 200}, std::nullopt},
        {"zoom 1/2, a pixel above the level", -1, {200, 119}, std::nullopt},
        {"zoom 1/2, left of and above its corner", -1, {150, 110}, std::nullopt},
        {"zoom 1/4, a pixel left of the level", -2, {239, 200}, std::nullopt},
        {"zoom 1/4, a pixel above the level", -2, {300, 179}, std::nullopt},
        {"zoom 1/2, the level's first pixel", -1, {160, 120}, sf::Vector2i(0, 0)},
        {"zoom 1/4, the level's first pixel", -2, {240, 180}, sf::Vector2i(0, 0)},
    };
    pressButton(game, input, sf::Mouse::Left);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUpLevel(game, [](Level& level) { level.newLevel(20, 15); });
        game.camera = Camera();
        game.camera.setLevelSize({20 * 32, 15 * 32});
        game.camera.zoomAt({0, 0}, c.zoomNotches);
        input.moveMouse(c.cursor);

        const std::string output = updateOnce();

        if (c.cell) {
            EXPECT_EQ(output,
                "Platform added at: " + std::to_string(c.cell->x) + "," + std::to_string(c.cell->y) + "\n");
        } else {
            EXPECT_EQ(output, "");
        }
    }
}

}

namespace {

sf::Event wheelAt(float delta, sf::Vector2i at)
{
    sf::Event event;
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll = sf::Event::MouseWheelScrollEvent{sf::Mouse::VerticalWheel, delta, at.x, at.y};
    return event;
}

// The cursor's cell shows in the status line while the grid or a tool
// other than the brush is on and the cursor is over a cell of the level,
// through the view, zoomed or not; Home fits the level and O shows the
// overview, whose corner of the window is no cell of the level's.
TEST_F(MyGameCameraTest, TheStatusLineSaysTheCursorsCellWithTheGridOrAToolOn)
{
    makeLargeLevel();
    struct Case {
        const char* what;
        std::vector<sf::Event> keys;
        sf::Vector2i mouse;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"the defaults", {}, {100, 100}, ""},
        {"the grid", {keyPress(sf::Keyboard::G, true)}, {100, 100}, "cell 3,3"},
        {"the bucket", {keyPress(sf::Keyboard::G)}, {639, 479}, "tool: fill  |  cell 19,14"},
        {"the selection, off the window", {keyPress(sf::Keyboard::E)}, {640, 100}, "tool: select"},
        {"the grid, zoomed out", {keyPress(sf::Keyboard::G, true), wheelAt(-1, {0, 0})}, {100, 100},
            "cell 6,6  |  zoom 1/2"},
        {"the grid, the whole level fitted", {keyPress(sf::Keyboard::G, true), keyPress(sf::Keyboard::Home)},
            {80, 180}, "cell 0,0  |  zoom 1/8"},
        {"the grid, beside the fitted level", {keyPress(sf::Keyboard::G, true), keyPress(sf::Keyboard::Home)},
            {79, 180}, "zoom 1/8"},
        {"the grid, over the overview", {keyPress(sf::Keyboard::G, true), keyPress(sf::Keyboard::O)}, {600, 420}, ""},
        {"the grid, beside the overview", {keyPress(sf::Keyboard::G, true), keyPress(sf::Keyboard::O)}, {600, 380},
            "cell 18,11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame fresh;
        setUpLevel(fresh, [&](Level& level) { level.newLevel(120, 30); });
        fresh.camera.setLevelSize({120 * 32, 30 * 32});
        input.moveMouse(c.mouse);
        CaptureStdout();
        for (const sf::Event& key : c.keys)
            fresh.handleEvent(key);
        fresh.update();
        GetCapturedStdout();
        EXPECT_EQ(fresh.statusLine().text(), c.text);
    }
}

} // namespace
