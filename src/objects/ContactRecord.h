#pragma once

#include "level/LevelBlock.h"
#include "objects/Side.h"

// One block that a side of a moving object touched in its last move.
struct ContactRecord {
    ContactRecord() = default;
    ContactRecord(int x, int y, LevelBlock block, int side);

    bool isValid() const;

    int x = -1;
    int y = -1;
    LevelBlock block;
    int side = Up;
};
