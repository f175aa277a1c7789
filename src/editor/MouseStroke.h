#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

// Which mouse buttons the editor may act on. A button counts only from a press
// the game's own window received while focused until it is released: a button
// held down as the focus arrives, or one the window manager took for a gesture
// of its own (Alt+drag moving the window), edits nothing until it is let go.
class MouseStroke {
public:
    // A press of the left or right button arms it; the focus arriving disarms both,
    // since whatever is held then was pressed while another window had the input.
    void handleEvent(const sf::Event& event);
    // The buttons as they are at an update: a released button is disarmed.
    void update(bool leftDown, bool rightDown);

    // Armed and still held at the last update.
    bool isHeld(sf::Mouse::Button button) const;
    bool isAnyHeld() const;

private:
    bool left = false;
    bool right = false;
};
