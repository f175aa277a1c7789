#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The palette and the status line as the game wires them to the editor: the
// game with a player at the start, a 20 x 15 grid to edit and the fake input in place.
class MyGameEditorTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        initializeQuietly();
        // The grid comes last, so the tests edit this one and not whatever initialization left in
        // the game.
        setUpLevel(game, [&](Level& level) { level.newLevel(20, 15); });
    }

    FakeInput input;
};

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

TEST_F(MyGameEditorTest, TheStatusLineFollowsThePaletteTheBrushAndStepMode)
{
    // The text is empty while everything is at its default, and a block brush with its starting
    // picture counts as default.
    EXPECT_EQ(game.statusLine().text(), "");
    handle(keyPress(sf::Keyboard::Y));
    EXPECT_EQ(game.statusLine().text(), "step mode");
    handle(keyPress(sf::Keyboard::Tab));
    handle(keyPress(sf::Keyboard::Num2));
    // The parts keep a fixed order, palette, step mode, brush, whatever order the keys came in;
    // here step mode was switched on first.
    EXPECT_EQ(game.statusLine().text(), "palette  |  step mode  |  brush: platform (4,4)");
    // Escape, Y and Num1 take back one part each, so the line ends empty.
    handle(keyPress(sf::Keyboard::Escape));
    handle(keyPress(sf::Keyboard::Y));
    handle(keyPress(sf::Keyboard::Num1));
    EXPECT_EQ(game.statusLine().text(), "");
}

} // namespace
