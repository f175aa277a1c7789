/*
 * Answers key queries from four stored flags, so that a player's update sees one fixed set of
 * keys.
 */
#include "run/HeldKeys.h"

HeldKeys::HeldKeys(bool left, bool right, bool down, bool stepKey)
    : left(left), right(right), down(down), stepKey(stepKey)
{
}

HeldKeys HeldKeys::now()
{
    return HeldKeys(Input::isKeyPressed(sf::Keyboard::Left), Input::isKeyPressed(sf::Keyboard::Right),
        Input::isKeyPressed(sf::Keyboard::Down), Input::isKeyPressed(sf::Keyboard::U));
}

bool HeldKeys::isKeyPressed(sf::Keyboard::Key key) const
{
    switch (key) {
    case sf::Keyboard::Left: return left;
    case sf::Keyboard::Right: return right;
    case sf::Keyboard::Down: return down;
    case sf::Keyboard::U: return stepKey;
    // Any other key reads as up, even while it is held on the keyboard.
    default: return false;
    }
}
