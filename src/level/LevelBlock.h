#pragma once

#include <string>

// The content of one cell of the level grid. A plain value: the grid stores
// copies and hands out copies, so a block never knows where it lives.
struct LevelBlock {
    LevelBlock() = default;
    LevelBlock(std::string name, int tileX, int tileY, bool solid, bool platform);

    std::string name = "Empty";
    int tileX = 0;       // tileset column; (0, 0) means "no picture"
    int tileY = 0;       // tileset row
    bool solid = false;  // stops movement from every side
    bool platform = false; // one-way: stops only what comes down onto its top
};

// All five fields equal: the editor's history records a change only between
// blocks that differ, and the tests compare blocks by it. Inline, numbers
// first: a fill compares every cell it reaches, mostly with a block of the
// same name.
inline bool sameBlock(const LevelBlock& a, const LevelBlock& b)
{
    return a.tileX == b.tileX && a.tileY == b.tileY && a.solid == b.solid && a.platform == b.platform
        && a.name == b.name;
}
