/*
 * Turns press events and the button state given at each update into held buttons and taps; a
 * frame's events have to reach handleEvent before update, which reads and clears the presses.
 */
#include "editor/MouseStroke.h"

void MouseStroke::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::GainedFocus) {
        held = {};
        pressedSinceUpdate = {};
    } else if (event.type == sf::Event::MouseButtonPressed) {
        if (event.mouseButton.button == sf::Mouse::Left)
            held.left = pressedSinceUpdate.left = true;
        else if (event.mouseButton.button == sf::Mouse::Right)
            held.right = pressedSinceUpdate.right = true;
    }
}

void MouseStroke::update(bool leftDown, bool rightDown)
{
    taps.left = pressedSinceUpdate.left && !leftDown;
    taps.right = pressedSinceUpdate.right && !rightDown;
    pressedSinceUpdate = {};
    // This can only clear, never set: a button that is down with no press event behind it stays
    // unheld.
    held.left = held.left && leftDown;
    held.right = held.right && rightDown;
}

bool MouseStroke::isHeld(sf::Mouse::Button button) const
{
    return held.of(button);
}

bool MouseStroke::isAnyHeld() const
{
    return held.left || held.right;
}

bool MouseStroke::tapped(sf::Mouse::Button button) const
{
    return taps.of(button);
}
