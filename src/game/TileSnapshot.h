#pragma once

#include "game/CellSpan.h"
#include "level/Level.h"

#include <utility>
#include <vector>

// The tileset pictures of a block of a level's cells, as a picture drawn of
// them shows them: comparing it with the level tells whether that picture is
// still true, however the level was changed (an edit, an undo, a resize, a
// load), without the level having to say so.
class TileSnapshot {
public:
    TileSnapshot() = default;

    // The cells of `columns` x `rows` (spans inside the grid) of `level`.
    static TileSnapshot of(const Level& level, CellSpan columns, CellSpan rows);

    // Whether `level` has the grid size it had and, in every cell taken, the
    // same picture. Any other field of a block (its name, whether it is
    // solid) changes no pixel and is not compared.
    bool matches(const Level& level) const;

private:
    int levelWidth = -1;
    int levelHeight = -1;
    CellSpan columns;
    CellSpan rows;
    std::vector<std::pair<int, int>> pictures; // tileX, tileY, row-major
};
