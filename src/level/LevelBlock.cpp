/*
 * Builds a cell's content, storing the values as given.
 */
#include "level/LevelBlock.h"

#include <utility>

// Inside the parentheses, each name means the parameter.
LevelBlock::LevelBlock(std::string name, int tileX, int tileY, bool solid, bool platform)
    : name(std::move(name)), tileX(tileX), tileY(tileY), solid(solid), platform(platform)
{
}
