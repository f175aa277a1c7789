/*
 * Maps the arrow keys and U onto the Controller queries, asking Input afresh on each call.
 */
#include "objects/KeyboardController.h"

#include "framework/Input.h"

const KeyboardController& KeyboardController::keyboard()
{
    // Built on the first call, so a SolidObject's member initialiser can take its address whatever
    // the order of static initialisation.
    static const KeyboardController shared;
    return shared;
}

bool KeyboardController::left() const
{
    return Input::isKeyPressed(sf::Keyboard::Left);
}

bool KeyboardController::right() const
{
    return Input::isKeyPressed(sf::Keyboard::Right);
}

bool KeyboardController::down() const
{
    return Input::isKeyPressed(sf::Keyboard::Down);
}

bool KeyboardController::stepKey() const
{
    return Input::isKeyPressed(sf::Keyboard::U);
}
