#pragma once

#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <functional>

// What the level document tells those that follow the level (the camera's
// bounds, the player's place in it, a record of the work) as each change is
// made, so none of them has to look for changes itself.
class LevelListener {
public:
    using CellVisitor = std::function<void(sf::Vector2i cell)>;
    // Calls its visitor with every changed cell.
    using ChangedCells = std::function<void(const CellVisitor&)>;

    // Cells inside `bounds` hold other blocks now; `cells` lists them.
    virtual void cellsChanged(const CellRect& /*bounds*/, const ChangedCells& /*cells*/) {}
    // The grid has another size; the cell that was at (0, 0) is at `shift` now
    // (a column added at the left moves everything one cell to the right).
    virtual void levelResized(sf::Vector2i /*size*/, sf::Vector2i /*shift*/) {}
    // The level is another one as a whole: read from a file, or a new grid.
    virtual void levelReplaced(sf::Vector2i /*size*/) {}

protected:
    ~LevelListener() = default;
};
