#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// The game with a player at the start, a 20 x 15 grid to edit and the fake input in place.
class MyGameEditorTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        initializeQuietly();
        setUpLevel(game, [&](Level& level) { level.newLevel(20, 15); });
    }

    // Holds the left button over the cell for one update, then lets go.
    std::string paintAt(int x, int y)
    {
        input.moveMouse({x * 32 + 5, y * 32 + 5});
        pressButton(game, input, sf::Mouse::Left);
        const std::string printed = updateOnce();
        input.release(sf::Mouse::Left);
        updateOnce();
        return printed;
    }

    FakeInput input;
};

TEST_F(MyGameEditorTest, KeysOneToFourChooseTheKindInsideAndOutsideThePalette)
{
    const std::vector<std::pair<sf::Keyboard::Key, Brush::Kind>> keys = {{sf::Keyboard::Num2, Brush::Kind::Platform},
        {sf::Keyboard::Num3, Brush::Kind::Decoration}, {sf::Keyboard::Num4, Brush::Kind::Eraser},
        {sf::Keyboard::Num1, Brush::Kind::Block}};
    for (const bool open : {false, true}) {
        game.paletteOpen = open;
        for (const auto& [key, kind] : keys) {
            EXPECT_EQ(handle(keyPress(key)), "");
            EXPECT_EQ(game.brush.kind, kind);
        }
    }
}

TEST_F(MyGameEditorTest, TabOpensAndClosesThePaletteAndEscapeClosesIt)
{
    handle(keyPress(sf::Keyboard::Escape));
    EXPECT_FALSE(game.paletteOpen);
    handle(keyPress(sf::Keyboard::Tab));
    EXPECT_TRUE(game.paletteOpen);
    handle(keyPress(sf::Keyboard::Tab));
    EXPECT_FALSE(game.paletteOpen);
    handle(keyPress(sf::Keyboard::Tab));
    handle(keyPress(sf::Keyboard::Escape));
    EXPECT_FALSE(game.paletteOpen);
}

TEST_F(MyGameEditorTest, WhileThePaletteIsOpenTheGameStandsStillAndTheMouseDoesNotPaint)
{
    updateOnce();
    handle(keyPress(sf::Keyboard::Tab));
    const sf::Vector2f position = game.player.getPosition();
    const sf::Vector2f velocity = game.player.getVelocity();
    const float scroll = game.scrollX;

    input.press(sf::Keyboard::Right);
    handle(keyPress(sf::Keyboard::Space));
    input.moveMouse({5 * 32 + 5, 5 * 32 + 5});
    pressButton(game, input, sf::Mouse::Left);
    for (int update = 0; update < 30; ++update)
        EXPECT_EQ(updateOnce(), "");

    EXPECT_EQ(game.player.getPosition(), position);
    EXPECT_EQ(game.player.getVelocity(), velocity);
    EXPECT_EQ(game.scrollX, scroll);
    EXPECT_EQ(game.level.getBlock(5, 5).name, "Empty");
    EXPECT_EQ(game.document.history().undoableSteps(), 0u);

    // Closed again, the game goes on from where it stood. The press the
    // palette took paints nothing; a new one does.
    handle(keyPress(sf::Keyboard::Tab));
    EXPECT_EQ(updateOnce(), "");
    input.release(sf::Mouse::Left);
    updateOnce();
    pressButton(game, input, sf::Mouse::Left);
    EXPECT_EQ(updateOnce(), "Platform added at: 5,5\n");
    EXPECT_EQ(game.scrollX, scroll + 3);
    EXPECT_NE(game.player.getPosition(), position);
}

TEST_F(MyGameEditorTest, EachKindPaintsWithThePalettesPictureAsOneUndoableStroke)
{
    struct Case {
        sf::Keyboard::Key key;
        std::string printed;
        LevelBlock painted;
    };
    game.brush.tileX = 1;
    game.brush.tileY = 3;
    const std::vector<Case> cases = {
        {sf::Keyboard::Num1, "Platform added at: 2,4\n", LevelBlock("Block", 1, 3, true, false)},
        {sf::Keyboard::Num2, "One-way platform added at: 2,4\n", LevelBlock("Platform", 1, 3, false, true)},
        {sf::Keyboard::Num3, "Decoration added at: 2,4\n", LevelBlock("Decoration", 1, 3, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        handle(keyPress(c.key));
        EXPECT_EQ(paintAt(2, 4), c.printed);
        EXPECT_TRUE(sameBlock(game.level.getBlock(2, 4), c.painted));
        // The eraser clears it, whatever it is, as a stroke of its own.
        handle(keyPress(sf::Keyboard::Num4));
        EXPECT_EQ(paintAt(2, 4), "Erased at: 2,4\n");
        EXPECT_EQ(game.level.getBlock(2, 4).name, "Empty");
        EXPECT_EQ(handle(keyPress(sf::Keyboard::Z, true)), "Undo: 1 cells\n");
        EXPECT_TRUE(sameBlock(game.level.getBlock(2, 4), c.painted));
        EXPECT_EQ(handle(keyPress(sf::Keyboard::Z, true)), "Undo: 1 cells\n");
        EXPECT_EQ(game.level.getBlock(2, 4).name, "Empty");
    }
}

TEST_F(MyGameEditorTest, TheRightButtonKeepsItsOwnRuleWhateverTheBrush)
{
    setUpLevel(game, [&](Level& level) { level.setBlock(3, 3, LevelBlock("Decoration", 4, 1, false, false)); });
    handle(keyPress(sf::Keyboard::Num4));
    input.moveMouse({3 * 32 + 5, 3 * 32 + 5});
    pressButton(game, input, sf::Mouse::Right);
    EXPECT_EQ(updateOnce(), "");
    EXPECT_EQ(game.level.getBlock(3, 3).name, "Decoration");
}

TEST_F(MyGameEditorTest, ControlArrowsInThePaletteResizeTheGridOneUndoableStepAPress)
{
    struct Case {
        sf::Keyboard::Key key;
        std::string printed;
        int width;
        int height;
    };
    handle(keyPress(sf::Keyboard::Tab));
    const std::vector<Case> cases = {
        {sf::Keyboard::Right, "Resized level to 21 x 15\n", 21, 15},
        {sf::Keyboard::Down, "Resized level to 21 x 16\n", 21, 16},
        {sf::Keyboard::Left, "Resized level to 20 x 16\n", 20, 16},
        {sf::Keyboard::Up, "Resized level to 20 x 15\n", 20, 15},
        {sf::Keyboard::Up, "Resized level to 20 x 14\n", 20, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(handle(keyPress(c.key, true)), c.printed);
        EXPECT_EQ(game.level.width, c.width);
        EXPECT_EQ(game.level.height, c.height);
    }
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Z, true)), "Undo: 20 cells\n");
    EXPECT_EQ(game.level.height, 15);
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Z, true, true)), "Redo: 20 cells\n");
    EXPECT_EQ(game.level.height, 14);
}

TEST_F(MyGameEditorTest, ArrowsResizeNothingOutsideThePaletteOrWithoutControl)
{
    for (const sf::Event& event :
        {keyPress(sf::Keyboard::Right, true), keyPress(sf::Keyboard::Down, true), keyPress(sf::Keyboard::Right)})
        EXPECT_EQ(handle(event), "");
    handle(keyPress(sf::Keyboard::Tab));
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Right)), ""); // pans the view, once there is a camera
    EXPECT_EQ(game.level.width, 20);
    EXPECT_EQ(game.level.height, 15);
    EXPECT_EQ(game.document.history().undoableSteps(), 0u);
}

TEST_F(MyGameEditorTest, AResizePastTheLimitSaysWhyAndChangesNothing)
{
    setUpLevel(game, [&](Level& level) { level.newLevel(1, 1); });
    handle(keyPress(sf::Keyboard::Tab));
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Left, true)), "Cannot resize the level: a level keeps at least 1 x 1 cells\n");
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Up, true)), "Cannot resize the level: a level keeps at least 1 x 1 cells\n");
    EXPECT_EQ(game.level.width, 1);
    EXPECT_EQ(game.level.height, 1);
    EXPECT_EQ(game.document.history().undoableSteps(), 0u);
}

TEST_F(MyGameEditorTest, TheStatusLineFollowsThePaletteTheBrushAndStepMode)
{
    EXPECT_EQ(game.statusLine().text(), "");
    handle(keyPress(sf::Keyboard::Y));
    EXPECT_EQ(game.statusLine().text(), "step mode");
    handle(keyPress(sf::Keyboard::Tab));
    handle(keyPress(sf::Keyboard::Num2));
    EXPECT_EQ(game.statusLine().text(), "palette  |  step mode  |  brush: platform (4,4)");
    handle(keyPress(sf::Keyboard::Escape));
    handle(keyPress(sf::Keyboard::Y));
    handle(keyPress(sf::Keyboard::Num1));
    EXPECT_EQ(game.statusLine().text(), "");
}

} // namespace
