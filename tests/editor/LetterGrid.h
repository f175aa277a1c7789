#pragma once

// Small levels written as rows of letters, for the region tools' tests:
// 'g' grass, 'd' dirt, 'p' a plank (a block named "Platform"), 'c' the
// editor's crate, '.' an empty cell.

#include "level/Level.h"
#include "level/LevelBlock.h"

#include <string>
#include <vector>

namespace letters {

inline const LevelBlock grass{"Grass", 1, 2, true, false};
inline const LevelBlock dirt{"Dirt", 1, 1, true, false};
inline const LevelBlock plank{"Platform", 0, 3, false, true};
inline const LevelBlock crate{"Block", 4, 4, true, false};

inline LevelBlock blockOf(char letter)
{
    switch (letter) {
    case 'g': return grass;
    case 'd': return dirt;
    case 'p': return plank;
    case 'c': return crate;
    default: return LevelBlock();
    }
}

// The rows as a level, a cell a letter, with the blocks `blockOf` gives the letters.
template <typename BlockOf>
Level levelFrom(const std::vector<std::string>& rows, BlockOf blockOf)
{
    Level level;
    level.newLevel(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            level.setBlock(x, y, blockOf(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    return level;
}

inline Level levelOf(const std::vector<std::string>& rows)
{
    return levelFrom(rows, blockOf);
}

// '?' for a block no letter stands for.
inline std::vector<std::string> rowsOf(const Level& level)
{
    std::vector<std::string> rows;
    for (int y = 0; y < level.height; ++y) {
        std::string row;
        for (int x = 0; x < level.width; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            char letter = '?';
            for (const char c : std::string("gdpc."))
                if (sameBlock(block, blockOf(c)))
                    letter = c;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

}
