#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Mouse.hpp>

#include <optional>

// The mouse as the editor reads it: by the level's cells, the game having
// turned the window's pixels into cells through its view. The editor asks
// only for what it needs at the time, since every answer may ask the display.
class CellPointer {
public:
    // Down now, whatever window it went down in.
    virtual bool isDown(sf::Mouse::Button button) const = 0;
    // The cell under the cursor; nothing when the cursor is off the window.
    virtual std::optional<sf::Vector2i> cell() const = 0;
    // Either Shift key held.
    virtual bool shift() const = 0;

protected:
    ~CellPointer() = default;
};
