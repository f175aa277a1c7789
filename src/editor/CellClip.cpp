#include "editor/CellClip.h"

#include "editor/BrushKind.h"

#include <algorithm>
#include <utility>

CellClip::CellClip(int width, int height, std::vector<LevelBlock> cells)
    : w(width), h(height), blocks(std::move(cells))
{
}

CellClip CellClip::of(const Level& level, const CellRect& rect)
{
    const CellRect inside = rect.clippedTo(level.width, level.height);
    if (inside.empty())
        return {};
    std::vector<LevelBlock> cells;
    cells.reserve(static_cast<std::size_t>(inside.size.x) * static_cast<std::size_t>(inside.size.y));
    for (int y = inside.origin.y; y < inside.end().y; ++y) {
        const auto row = level.blocks.begin() + static_cast<std::ptrdiff_t>(level.indexOf(inside.origin.x, y));
        cells.insert(cells.end(), row, row + inside.size.x);
    }
    return CellClip(inside.size.x, inside.size.y, std::move(cells));
}

void CellClip::putDown(const Level& level, sf::Vector2i at, ChangeSet& changes, const CellRect& cleared) const
{
    // The guard of the pictured brushes, from the kinds table.
    const BrushKind& pictured = BrushKind::of(BrushKind::Id::Block);
    const CellRect inside = CellRect{at, size()}.clippedTo(level.width, level.height);
    for (int y = inside.origin.y; y < inside.end().y; ++y) {
        for (int x = inside.origin.x; x < inside.end().x; ++x) {
            const LevelBlock& cell = this->at(x - at.x, y - at.y);
            if (leavesWhatIsBelow(cell))
                continue;
            if (!cleared.contains({x, y}) && !pictured.paintsOver(level.cellAt(x, y)))
                continue;
            changes.set(x, y, cell);
        }
    }
}

bool CellClip::operator==(const CellClip& other) const
{
    return w == other.w && h == other.h
        && std::equal(blocks.begin(), blocks.end(), other.blocks.begin(), other.blocks.end(), sameBlock);
}
