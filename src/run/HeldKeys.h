#pragma once

#include "framework/Input.h"

// The keys the player's movement reads (Left, Right, Down and the step key
// U), fixed for one update: read once from the game's input, or played back
// from a run. Put in as the input while a player updates, it is all that
// player sees, so what is recorded is exactly what moved it.
class HeldKeys final : public Input::Source {
public:
    HeldKeys() = default;
    HeldKeys(bool left, bool right, bool down, bool stepKey);
    // The keys as the game's input has them now.
    static HeldKeys now();

    bool isKeyPressed(sf::Keyboard::Key key) const override;
    // A player's update reads no mouse.
    bool isButtonPressed(sf::Mouse::Button) const override { return false; }
    sf::Vector2i getMousePosition(const sf::Window&) const override { return {0, 0}; }

    bool left = false;
    bool right = false;
    bool down = false;
    bool stepKey = false;
};

// Puts a source in as the input for its lifetime, then gives back the one before.
class InputInPlace {
public:
    explicit InputInPlace(const Input::Source& source) : previous(Input::current()) { Input::setSource(&source); }
    ~InputInPlace() { Input::setSource(previous); }
    InputInPlace(const InputInPlace&) = delete;
    InputInPlace& operator=(const InputInPlace&) = delete;

private:
    const Input::Source* previous;
};
