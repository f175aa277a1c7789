#include "level/LevelBlock.h"

#include <utility>

LevelBlock::LevelBlock(std::string name, int tileX, int tileY, bool solid, bool platform)
    : name(std::move(name)), tileX(tileX), tileY(tileY), solid(solid), platform(platform)
{
}

bool sameBlock(const LevelBlock& a, const LevelBlock& b)
{
    return a.name == b.name && a.tileX == b.tileX && a.tileY == b.tileY && a.solid == b.solid
        && a.platform == b.platform;
}
