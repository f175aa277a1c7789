#include "objects/Walker.h"

#include "level/Level.h"

#include <cmath>

namespace {
// A walker falls as the player does.
constexpr float gravity = 0.5f;

int cellOf(float pixel)
{
    return static_cast<int>(std::floor(pixel / static_cast<float>(Level::tileSize)));
}
}

Walker::Walker(sf::Vector2f position, bool walksLeft)
    : SolidObject("Walker", sf::Vector2f(side, side), sf::Vector2f(0, gravity), position, sf::Vector2f(0, 0), ""),
      facingLeft(walksLeft)
{
    lastPosition = position;
}

void Walker::walk(Level& level)
{
    lastPosition = position;
    velocity.x = facingLeft ? -speed : speed;
    if (!isOnGround())
        velocity += acceleration;
    moveAndCollide(level, velocity);
    const bool wall = facingLeft ? blockedLeft : blockedRight;
    if (wall || (isOnGround() && !groundAhead(level)))
        facingLeft = !facingLeft;
}

bool Walker::groundAhead(const Level& level) const
{
    const sf::FloatRect box = getBounds();
    const float ahead = facingLeft ? box.left - 1 : box.left + box.width;
    const float below = box.top + box.height;
    // Far outside the grid a cell index would not fit an int; there it is the solid outside anyway.
    if (!std::isfinite(ahead) || !std::isfinite(below) || std::abs(ahead) > 1e9f || std::abs(below) > 1e9f)
        return true;
    const LevelBlock block = level.getBlock(cellOf(ahead), cellOf(below));
    return block.solid || block.platform;
}
