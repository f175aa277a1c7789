#pragma once

#include "objects/Controller.h"

// The keys as the game's input holds them at each read (the keyboard, or a
// test's own input): what every object reads unless it is handed another.
class KeyboardController final : public Controller {
public:
    // One for all: it keeps nothing of its own.
    static const KeyboardController& keyboard();

    bool left() const override;
    bool right() const override;
    bool down() const override;
    bool stepKey() const override;
};
