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
// blocks that differ, and the tests compare blocks by it.
bool sameBlock(const LevelBlock& a, const LevelBlock& b);
