#include "objects/Walker.h"

#include "level/Level.h"

#include <cmath>
#include <optional>

namespace {
// A walker falls as the player does.
constexpr float gravity = 0.5f;

// The grid's cell under a pixel along an axis of `count` cells; nothing outside it (or for NaN).
std::optional<int> cellOf(float pixel, int count)
{
    const double index = std::floor(static_cast<double>(pixel) / Level::tileSize);
    if (!(index >= 0 && index < count))
        return std::nullopt;
    return static_cast<int>(index);
}
}

Walker::Walker(sf::Vector2f position, bool walksLeft)
    : SolidObject("Walker", sf::Vector2f(side, side), sf::Vector2f(0, gravity), position, sf::Vector2f(0, 0), ""),
      facingLeft(walksLeft)
{
    lastPosition = position;
}

Walker::State Walker::state() const
{
    return State{position, lastPosition, velocity, facingLeft, blockedDown};
}

void Walker::setState(const State& state)
{
    position = state.position;
    lastPosition = state.lastPosition;
    velocity = state.velocity;
    facingLeft = state.walksLeft;
    blockedDown = state.onGround;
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
    const std::optional<int> column = cellOf(facingLeft ? box.left - 1 : box.left + box.width, level.width);
    const std::optional<int> row = cellOf(box.top + box.height, level.height);
    // Beyond the level's sides and bottom there is nothing to walk on.
    if (!column || !row)
        return false;
    const LevelBlock& block = level.cellAt(*column, *row);
    return block.solid || block.platform;
}
