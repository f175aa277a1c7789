/*
 * Copies the tileset picture of each cell in a block of the grid, and later compares that copy
 * with a level. Taking and comparing walk the cells in the same order, so no coordinates are
 * stored with the pictures.
 */
#include "game/TileSnapshot.h"

#include <cstddef>

namespace {
const LevelBlock* rowStart(const Level& level, int y)
{
    return level.blocks.data() + level.indexOf(0, y);
}
}

TileSnapshot TileSnapshot::of(const Level& level, CellSpan columns, CellSpan rows)
{
    TileSnapshot snapshot;
    // The grid size is recorded even when the spans are empty, because matches() compares it
    // before anything else.
    snapshot.levelWidth = level.width;
    snapshot.levelHeight = level.height;
    snapshot.columns = columns;
    snapshot.rows = rows;
    if (columns.empty() || rows.empty())
        return snapshot;
    snapshot.pictures.reserve(static_cast<std::size_t>(columns.end - columns.first)
        * static_cast<std::size_t>(rows.end - rows.first));
    for (int y = rows.first; y < rows.end; ++y) {
        const LevelBlock* const row = rowStart(level, y);
        for (int x = columns.first; x < columns.end; ++x)
            snapshot.pictures.emplace_back(row[x].tileX, row[x].tileY);
    }
    return snapshot;
}

bool TileSnapshot::matches(const Level& level) const
{
    // The same grid size keeps the spans taken inside the grid.
    if (level.width != levelWidth || level.height != levelHeight)
        return false;
    if (columns.empty() || rows.empty())
        return true;
    // Read in place, row by row: this runs every zoomed-out frame.
    auto picture = pictures.begin();
    // The iterator must advance once per cell to stay in step: with columns 2 to 5 and rows 1 to 3
    // (ends excluded), cell (3, 2) is picture 1 * 3 + 1 = 4.
    for (int y = rows.first; y < rows.end; ++y) {
        const LevelBlock* const row = rowStart(level, y);
        for (int x = columns.first; x < columns.end; ++x, ++picture)
            if (row[x].tileX != picture->first || row[x].tileY != picture->second)
                return false;
    }
    return true;
}
