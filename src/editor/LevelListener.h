#pragma once

#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <optional>

class Level;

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
    // The level was written to its file: the file holds it now, or, for a
    // save that ran beside the game, as it was at levelSaving (edits told
    // in between are not in the file).
    virtual void levelSaved() {}
    // A save of the level as it is now has started beside the game.
    virtual void levelSaving() {}
    // Other cells are selected now, or none.
    virtual void selectionChanged(const std::optional<CellRect>& /*selection*/) {}

    // A change too large for one update is made beside the game and is
    // about to land: these come first, on the thread that made it, with
    // `after` the level as the change leaves it, while the level itself is
    // still as it was and no other change of it is told meanwhile (the
    // game's thread may go on with what the listener keeps of its own: a
    // listener reads here only what the level's changes alone change). A
    // listener that reads every changed cell reads them here; the usual call
    // for the same change follows on the game's thread as it lands.
    virtual void prepareCells(const Level& /*after*/, const ChangedCells& /*cells*/) {}
    virtual void prepareResized(const Level& /*after*/, sf::Vector2i /*shift*/) {}
    virtual void prepareReplaced(const Level& /*after*/) {}
    // The change prepared will not land after all (it ran out of memory).
    virtual void unprepare() {}

protected:
    ~LevelListener() = default;
};
