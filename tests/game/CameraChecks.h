#pragma once

#include "game/Camera.h"

#include <SFML/System/Vector2.hpp>

// Whether the camera follows the player: on a level far larger than the
// window, a copy of it moves its view to a player far away.
inline bool followsThePlayer(Camera camera)
{
    camera.setLevelSize({1 << 20, 1 << 20});
    const sf::Vector2i before = camera.scroll();
    camera.follow({100000, 100000});
    return camera.scroll() != before;
}
