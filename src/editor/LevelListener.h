#pragma once

#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <optional>

// What the level document tells those that follow the level (the camera's
// bounds, the player's place in it, the record of unsaved work) and its
// selection as each change is made, so none of them has to look for changes
// itself.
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
    // The level is another one as a whole: a new grid, or one undone back.
    virtual void levelReplaced(sf::Vector2i /*size*/) {}
    // The level was read from its file (or put in place as if it had been):
    // it is the one in the file, with a history of its own to come.
    virtual void levelLoaded(sf::Vector2i /*size*/) {}
    // The level's info line or its tileset's name is another now.
    virtual void wordsChanged() {}
    // The level was written to its file: the file holds it now.
    virtual void levelSaved() {}
    // Other cells are selected now, or none.
    virtual void selectionChanged(const std::optional<CellRect>& /*selection*/) {}

protected:
    ~LevelListener() = default;
};
