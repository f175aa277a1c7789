/*
 * Fixes the movement keys for one update, from the live keyboard or from a recorded input, so that
 * a key changing midway cannot alter what the player reads.
 */
#include "run/HeldKeys.h"

#include "framework/Input.h"

HeldKeys::HeldKeys(bool left, bool right, bool down, bool stepKey)
    : leftHeld(left), rightHeld(right), downHeld(down), stepKeyHeld(stepKey)
{
}

HeldKeys HeldKeys::now()
{
    return HeldKeys(Input::isKeyPressed(sf::Keyboard::Left), Input::isKeyPressed(sf::Keyboard::Right),
        Input::isKeyPressed(sf::Keyboard::Down), Input::isKeyPressed(sf::Keyboard::U));
}

HeldKeys HeldKeys::recorded(const RunInput& input)
{
    // The step key stays up: `moved` carries the recorded verdict instead.
    HeldKeys keys(input.left, input.right, input.down, false);
    keys.moved = input.moves;
    return keys;
}
