#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

// Which mouse buttons the editor may act on. A button counts only from a press
// the game's own window received while focused until it is released: a button
// held down as the focus arrives, or one the window manager took for a gesture
// of its own (Alt+drag moving the window), edits nothing until it is let go.
// A press and its release that both come between two updates (a tap: a
// touchpad's, a remote desktop's, xdotool's click) count as a tap at the
// update, so that a click shorter than a frame is not lost.
class MouseStroke {
public:
    // A press of the left or right button arms it; the focus arriving disarms both,
    // since whatever is held then was pressed while another window had the input.
    void handleEvent(const sf::Event& event);
    // The buttons as they are at an update: a released button is disarmed,
    // and one pressed since the last update and up again is tapped.
    void update(bool leftDown, bool rightDown);

    // Armed and still held at the last update.
    bool isHeld(sf::Mouse::Button button) const;
    bool isAnyHeld() const;
    // Pressed in the window since the update before the last one, and up
    // again by the last: the tap acts as a held click does, for that one update.
    bool tapped(sf::Mouse::Button button) const;
    // Held or tapped: the buttons a tool acts on at the last update.
    bool acts(sf::Mouse::Button button) const { return isHeld(button) || tapped(button); }
    bool anyActs() const { return acts(sf::Mouse::Left) || acts(sf::Mouse::Right); }

private:
    struct Buttons {
        bool left = false;
        bool right = false;
        bool of(sf::Mouse::Button button) const
        {
            return button == sf::Mouse::Left ? left : button == sf::Mouse::Right && right;
        }
    };

    Buttons held;
    Buttons pressedSinceUpdate;
    Buttons taps;
};
