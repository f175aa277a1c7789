#include "editor/MouseStroke.h"

#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
            stroke.update(input.isButtonPressed(sf::Mouse::Left), input.isButtonPressed(sf::Mouse::Right));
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

// A press and its release between two updates: a tap, which acts at the
// next update as a held click does, for that update only.
TEST(MouseStroke, APressAndReleaseBetweenTwoUpdatesIsATapForTheNextUpdateOnly)
{
    struct Case {
        const char* script;
        bool left;
        bool right;
    };
    const std::vector<Case> cases = {
        {"pressL upL update", true, false},
        {"pressR upR update", false, true},
        {"pressL upL pressR upR update", true, true},
        // Over with its update.
        {"pressL upL update update", false, false},
        // Still down at the update: held, no tap.
        {"pressL update", false, false},
        {"pressL update upL update", false, false},
        // Gone down and up without a press the window received: no tap.
        {"downL upL update", false, false},
        // The focus arriving between the press and the update: pressed for another window.
        {"pressL upL focus update", false, false},
        {"pressM upM update", false, false},
        // A second click in the same gap is still one tap: one update's worth.
        {"pressL upL pressL upL update", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FakeInput input;
        MouseStroke stroke;
        play(stroke, input, c.script);
        EXPECT_EQ(stroke.tapped(sf::Mouse::Left), c.left);
        EXPECT_EQ(stroke.tapped(sf::Mouse::Right), c.right);
        EXPECT_EQ(stroke.acts(sf::Mouse::Left), c.left || stroke.isHeld(sf::Mouse::Left));
        EXPECT_EQ(stroke.anyActs(), c.left || c.right || stroke.isAnyHeld());
        EXPECT_FALSE(stroke.tapped(sf::Mouse::Middle));
    }
}

} // namespace
