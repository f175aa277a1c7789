// The editor's tools as the game's keys and buttons reach them: the bucket's
// key, the grid's key and its setting, a middle click that picks, Shift for
// rectangles, and resizing at the left and top edges.

#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

sf::Event mouseEvent(sf::Event::EventType type, sf::Mouse::Button button, sf::Vector2i at)
{
    sf::Event event{};
    event.type = type;
    event.mouseButton = sf::Event::MouseButtonEvent{button, at.x, at.y};
    return event;
}

sf::Event moved(sf::Vector2i at)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove = sf::Event::MouseMoveEvent{at.x, at.y};
    return event;
}

sf::Vector2i centreOf(int x, int y)
{
    return {x * 32 + 16, y * 32 + 16};
}

class MyGameToolsTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        initializeQuietly();
        setUpLevel(game, [](Level& level) {
            level.newLevel(20, 15);
            for (int x = 0; x < 20; ++x)
                level.setBlock(x, 10, LevelBlock("Stone", 3, 0, true, false));
            level.setBlock(7, 6, LevelBlock("Platform", 0, 3, false, true));
        });
    }

    // A press, an update at each cell of `path`, and the release.
    std::string drag(sf::Mouse::Button button, const std::vector<sf::Vector2i>& path)
    {
        std::string printed;
        input.moveMouse(centreOf(path.front().x, path.front().y));
        pressButton(game, input, button);
        for (const sf::Vector2i& cell : path) {
            input.moveMouse(centreOf(cell.x, cell.y));
            printed += updateOnce();
        }
        input.release(button);
        printed += updateOnce();
        return printed;
    }

    std::string click(sf::Vector2i cell) { return drag(sf::Mouse::Left, {cell}); }

    FakeInput input;
};

TEST_F(MyGameToolsTest, GSwitchesTheLeftButtonToTheBucketAndBack)
{
    EXPECT_EQ(handle(keyPress(sf::Keyboard::G)), "");
    EXPECT_EQ(game.editor.leftTool(), EditorTools::LeftTool::Fill);
    EXPECT_EQ(game.statusLine().text(), "tool: fill");
    // The room above the stone floor: ten rows of twenty, less the plank.
    EXPECT_EQ(click({3, 3}), "Filled 199 cells: block (4,4)\n");
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Z, true)), "Undo: 199 cells\n");

    EXPECT_EQ(handle(keyPress(sf::Keyboard::G)), "");
    EXPECT_EQ(game.editor.leftTool(), EditorTools::LeftTool::Brush);
    EXPECT_EQ(game.statusLine().text(), "");
    EXPECT_EQ(click({3, 3}), "Platform added at: 3,3\n");
    // Control+G is the grid's, not the bucket's.
    handle(keyPress(sf::Keyboard::G, true));
    EXPECT_EQ(game.editor.leftTool(), EditorTools::LeftTool::Brush);
}

TEST_F(MyGameToolsTest, ControlGShowsTheGridAndKeepsItInTheSettingsFile)
{
    const std::string settings = (std::filesystem::current_path() / "config" / "quillhop" / "settings").string();
    game.files.keepSettingsIn(settings);
    EXPECT_FALSE(game.showsGrid());
    EXPECT_EQ(handle(keyPress(sf::Keyboard::G, true)), "");
    EXPECT_TRUE(game.showsGrid());
    EXPECT_EQ(readFile(settings), "grid=on\n");

    // The next start reads it.
    TestGame next;
    next.files.keepSettingsIn(settings);
    CaptureStdout();
    next.loadContent();
    GetCapturedStdout();
    EXPECT_TRUE(next.showsGrid());

    handle(keyPress(sf::Keyboard::G, true));
    EXPECT_FALSE(game.showsGrid());
    EXPECT_EQ(readFile(settings), "grid=off\n");

    // Without a settings file (the tests' own games) nothing is written.
    TestGame plain;
    plain.handleEvent(keyPress(sf::Keyboard::G, true));
    EXPECT_TRUE(plain.showsGrid());
    EXPECT_FALSE(std::filesystem::exists("settings"));
}

TEST_F(MyGameToolsTest, AMiddleClickPicksTheCellAndADragPicksNothing)
{
    EXPECT_EQ(handle(mouseEvent(sf::Event::MouseButtonPressed, sf::Mouse::Middle, centreOf(7, 6))), "");
    EXPECT_EQ(handle(mouseEvent(sf::Event::MouseButtonReleased, sf::Mouse::Middle, centreOf(7, 6))),
        "Picked platform (0,3) at: 7,6\n");
    EXPECT_EQ(game.editor.brush.kind, Brush::Kind::Platform);
    EXPECT_EQ(drag(sf::Mouse::Left, {{2, 4}, {3, 4}}), "One-way platform added at: 2,4\nOne-way platform added at: 3,4\n");
    EXPECT_TRUE(sameBlock(game.level.getBlock(3, 4), LevelBlock("Platform", 0, 3, false, true)));

    // A press that moves is a drag of the view.
    handle(mouseEvent(sf::Event::MouseButtonPressed, sf::Mouse::Middle, centreOf(5, 10)));
    handle(moved(centreOf(5, 10) + sf::Vector2i(3, 0)));
    EXPECT_EQ(handle(mouseEvent(sf::Event::MouseButtonReleased, sf::Mouse::Middle, centreOf(5, 10))), "");
    EXPECT_EQ(game.editor.brush.kind, Brush::Kind::Platform);

    // An empty cell gives the eraser; outside the level nothing is picked.
    handle(mouseEvent(sf::Event::MouseButtonPressed, sf::Mouse::Middle, centreOf(1, 1)));
    EXPECT_EQ(handle(mouseEvent(sf::Event::MouseButtonReleased, sf::Mouse::Middle, centreOf(1, 1))),
        "Picked eraser at: 1,1\n");
    handle(mouseEvent(sf::Event::MouseButtonPressed, sf::Mouse::Middle, {700, 10}));
    EXPECT_EQ(handle(mouseEvent(sf::Event::MouseButtonReleased, sf::Mouse::Middle, {700, 10})), "");
    // Nor in the palette, where the middle button only drags.
    handle(keyPress(sf::Keyboard::Tab));
    handle(mouseEvent(sf::Event::MouseButtonPressed, sf::Mouse::Middle, centreOf(3, 10)));
    EXPECT_EQ(handle(mouseEvent(sf::Event::MouseButtonReleased, sf::Mouse::Middle, centreOf(3, 10))), "");
    EXPECT_EQ(game.editor.brush.kind, Brush::Kind::Eraser);
}

TEST_F(MyGameToolsTest, ControlShiftArrowsInThePaletteResizeAtTheLeftAndTopAndThePlayerMovesWithTheLevel)
{
    struct Case {
        sf::Keyboard::Key key;
        std::string printed;
        sf::Vector2i size;
        sf::Vector2f playerMoved;
    };
    const std::vector<Case> cases = {
        {sf::Keyboard::Left, "Resized level to 21 x 15\n", {21, 15}, {32, 0}},
        {sf::Keyboard::Up, "Resized level to 21 x 16\n", {21, 16}, {0, 32}},
        {sf::Keyboard::Right, "Resized level to 20 x 16\n", {20, 16}, {-32, 0}},
        {sf::Keyboard::Down, "Resized level to 20 x 15\n", {20, 15}, {0, -32}},
        {sf::Keyboard::Down, "Resized level to 20 x 14\n", {20, 14}, {0, -32}},
    };
    handle(keyPress(sf::Keyboard::Tab));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        const sf::Vector2f before = game.player.getPosition();
        EXPECT_EQ(handle(keyPress(c.key, true, true)), c.printed);
        EXPECT_EQ(sf::Vector2i(game.level.width, game.level.height), c.size);
        EXPECT_EQ(game.player.getPosition(), before + c.playerMoved);
    }
    // The stone floor moved up a row with the top one gone, and undo brings it back.
    EXPECT_EQ(game.level.getBlock(0, 9).name, "Stone");
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Z, true)), "Undo: 20 cells\n");
    EXPECT_EQ(game.level.getBlock(0, 10).name, "Stone");
    EXPECT_EQ(game.level.getBlock(7, 6).name, "Platform");
    // The player moved back down with the row.
    EXPECT_EQ(game.player.getPosition(), sf::Vector2f(100, 100));
    // The limits of the other edges hold here too.
    setUpLevel(game, [](Level& level) { level.newLevel(1, 1); });
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Right, true, true)),
        "Cannot resize the level: a level keeps at least 1 x 1 cells\n");
}

TEST_F(MyGameToolsTest, AColumnAddedInThePaletteIsPannedToAtOnce)
{
    // A level of exactly the window: nothing to pan until it grows.
    handle(keyPress(sf::Keyboard::Tab));
    handle(keyPress(sf::Keyboard::Right));
    EXPECT_EQ(game.camera.scroll(), sf::Vector2i(0, 0));
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Right, true)), "Resized level to 21 x 15\n");
    handle(keyPress(sf::Keyboard::Right));
    EXPECT_EQ(game.camera.scroll(), sf::Vector2i(32, 0));
    EXPECT_TRUE(game.camera.inUse());
}

} // namespace
