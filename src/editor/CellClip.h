#pragma once

#include "level/CellRect.h"
#include "level/Level.h"
#include "level/LevelBlock.h"

#include <SFML/System/Vector2.hpp>

#include <vector>

// A rectangle of cells taken out of a level: what a copy keeps, what a stamp
// puts down and a move carries, and what the desktop's clipboard holds as
// level text.
class CellClip {
public:
    CellClip() = default;
    // `cells` row by row, width x height of them.
    CellClip(int width, int height, std::vector<LevelBlock> cells);
    // The cells of `rect` that lie inside the level.
    static CellClip of(const Level& level, const CellRect& rect);

    sf::Vector2i size() const { return {w, h}; }
    bool empty() const { return w <= 0 || h <= 0; }
    const LevelBlock& at(int x, int y) const
    {
        return blocks[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
    const std::vector<LevelBlock>& cells() const { return blocks; }

    // A cell named "Empty" leaves what is under it when the clip is put down,
    // as the empty cells of Tiled's stamps do.
    static bool leavesWhatIsBelow(const LevelBlock& cell) { return cell.name == "Empty"; }

    bool operator==(const CellClip& other) const;

private:
    int w = 0;
    int h = 0;
    std::vector<LevelBlock> blocks;
};
