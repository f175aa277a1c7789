/*
 * Cuts a rectangle of blocks out of a level into one flat vector, row after row, and compares two
 * such cuts.
 */
#include "editor/CellClip.h"

#include <algorithm>
#include <utility>

CellClip::CellClip(int width, int height, std::vector<LevelBlock> cells)
    : w(width), h(height), blocks(std::move(cells))
{
}

CellClip CellClip::of(const Level& level, const CellRect& rect)
{
    // In a large enough level, a 4 x 3 rect at -1,0 becomes 3 x 3 at 0,0.
    const CellRect inside = rect.clippedTo(level.width, level.height);
    if (inside.empty())
        return {};
    std::vector<LevelBlock> cells;
    cells.reserve(inside.count());
    for (int y = inside.origin.y; y < inside.end().y; ++y) {
        const auto row = level.blocks.begin() + static_cast<std::ptrdiff_t>(level.indexOf(inside.origin.x, y));
        cells.insert(cells.end(), row, row + inside.size.x);
    }
    return CellClip(inside.size.x, inside.size.y, std::move(cells));
}

bool CellClip::operator==(const CellClip& other) const
{
    // The sizes are compared too, since 2 x 3 and 3 x 2 hold equally many blocks.
    return w == other.w && h == other.h
        && std::equal(blocks.begin(), blocks.end(), other.blocks.begin(), other.blocks.end(), sameBlock);
}
