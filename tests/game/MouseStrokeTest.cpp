#include "game/MouseStroke.h"
#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

sf::Event eventOf(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

sf::Mouse::Button buttonNamed(char name)
{
    return name == 'L' ? sf::Mouse::Left : name == 'R' ? sf::Mouse::Right : sf::Mouse::Middle;
}

// Plays a script of words on the stroke and the fake input:
//   pressL  the window receives a press of the left button, which goes down
//   downL   the left button goes down but the window receives no press (the window manager took it)
//   upL     the left button is released
//   focus   the window gets the focus
//   update  the stroke reads the buttons
// (R is the right button, M the middle one.)
void play(MouseStroke& stroke, FakeInput& input, const std::string& script)
{
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        const sf::Mouse::Button button = buttonNamed(word.back());
        if (word == "focus") {
            stroke.handleEvent(eventOf(sf::Event::GainedFocus));
        } else if (word == "update") {
            stroke.update();
        } else if (word.rfind("press", 0) == 0) {
            input.press(button);
            stroke.handleEvent(buttonPress(button));
        } else if (word.rfind("down", 0) == 0) {
            input.press(button);
        } else if (word.rfind("up", 0) == 0) {
            input.release(button);
        } else {
            FAIL() << "unknown word " << word;
        }
    }
}

TEST(MouseStroke, AButtonCountsFromAPressTheWindowReceivedUntilItIsReleased)
{
    struct Case {
        const char* script;
        bool left;
        bool right;
    };
    const std::vector<Case> cases = {
        {"", false, false},
        {"update", false, false},
        {"pressL update", true, false},
        {"pressR update", false, true},
        {"pressL pressR update", true, true},
        {"pressL update update update", true, false}, // held: the stroke goes on
        // Held without a press of its own: an Alt+drag of the window manager, or a
        // press begun outside the window and dragged in.
        {"downL update", false, false},
        {"downR update", false, false},
        {"downL downR update", false, false},
        {"pressL downR update", true, false},
        // Released and pressed again with the second press taken by the window manager.
        {"pressL update upL update downL update", false, false},
        // A click shorter than an update is missed, as it always was.
        {"pressL upL update", false, false},
        // Released and pressed again in the window: a new stroke.
        {"pressL update upL update pressL update", true, false},
        // Held as the focus arrives: nothing until it is released and pressed again.
        {"pressL update focus update", false, false},
        {"downL focus pressR update", false, true},
        {"pressL focus update upL update pressL update", true, false},
        // The event alone, with the button already up by the update, arms nothing.
        {"pressL upL pressR update", false, true},
        // Only the two editing buttons arm.
        {"pressM update", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FakeInput input;
        MouseStroke stroke;
        play(stroke, input, c.script);
        EXPECT_EQ(stroke.isHeld(sf::Mouse::Left), c.left);
        EXPECT_EQ(stroke.isHeld(sf::Mouse::Right), c.right);
        EXPECT_EQ(stroke.isAnyHeld(), c.left || c.right);
        EXPECT_FALSE(stroke.isHeld(sf::Mouse::Middle));
    }
}

TEST(MouseStroke, ArmsOnlyBetweenUpdatesSoAReleaseIsSeenAtTheNextOne)
{
    FakeInput input;
    MouseStroke stroke;
    play(stroke, input, "pressL update");
    // Released since the last update: still held until the stroke reads the buttons again.
    play(stroke, input, "upL");
    EXPECT_TRUE(stroke.isHeld(sf::Mouse::Left));
    play(stroke, input, "update");
    EXPECT_FALSE(stroke.isHeld(sf::Mouse::Left));
}

// The same rule in the game: what the editor paints, and what a stroke undoes.
class MyGameStrokeTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        setUpLevel(game, [&](Level& level) { level.newLevel(20, 15); });
        input.moveMouse({200, 200}); // cell (6, 6)
    }

    FakeInput input;
};

TEST_F(MyGameStrokeTest, AButtonHeldWithoutAPressEditsNothing)
{
    input.press(sf::Mouse::Left);
    EXPECT_EQ(updateOnce() + updateOnce(), "");
    input.release(sf::Mouse::Left);
    setUpLevel(game, [&](Level& level) { level.setBlock(6, 6, LevelBlock("Stone", 3, 0, true, false)); });
    input.press(sf::Mouse::Right);
    EXPECT_EQ(updateOnce(), "");
    EXPECT_EQ(game.level.getBlock(6, 6).name, "Stone");
}

TEST_F(MyGameStrokeTest, AButtonHeldAsTheFocusArrivesWaitsForItsRelease)
{
    pressButton(game, input, sf::Mouse::Left);
    EXPECT_EQ(updateOnce(), "Platform added at: 6,6\n");
    game.handleEvent(eventOf(sf::Event::GainedFocus));
    input.moveMouse({264, 200}); // cell (8, 6)
    EXPECT_EQ(updateOnce(), "");

    input.release(sf::Mouse::Left);
    updateOnce();
    pressButton(game, input, sf::Mouse::Left);
    EXPECT_EQ(updateOnce(), "Platform added at: 8,6\n");

    // Two strokes: the focus ended the first.
    input.release(sf::Mouse::Left);
    updateOnce();
    sf::Event undo{};
    undo.type = sf::Event::KeyPressed;
    undo.key = sf::Event::KeyEvent{sf::Keyboard::Z, false, true, false, false};
    CaptureStdout();
    game.handleEvent(undo);
    EXPECT_EQ(GetCapturedStdout(), "Undo: 1 cells\n");
    EXPECT_EQ(game.level.getBlock(6, 6).name, "Block");
    EXPECT_EQ(game.level.getBlock(8, 6).name, "Empty");
}

}
