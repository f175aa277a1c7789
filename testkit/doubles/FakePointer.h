#pragma once

#include "editor/CellPointer.h"

#include <optional>

// The mouse as the editor reads it, set by a program: the buttons down, the
// cell under the cursor, Shift.
struct FakePointer : CellPointer {
    bool isDown(sf::Mouse::Button button) const override
    {
        return button == sf::Mouse::Left ? left : button == sf::Mouse::Right && right;
    }
    std::optional<sf::Vector2i> cell() const override { return at; }
    bool shift() const override { return shiftHeld; }

    bool left = false;
    bool right = false;
    std::optional<sf::Vector2i> at;
    bool shiftHeld = false;
};
