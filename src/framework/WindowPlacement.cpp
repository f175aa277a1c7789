/*
 * Computes a centred window corner, one axis at a time.
 */
#include "framework/WindowPlacement.h"

#include <cstdint>

namespace {
int centredEdge(unsigned screen, unsigned window)
{
    // Widened first, since unsigned subtraction would wrap: 600 - 800 gives -100.
    return static_cast<int>((static_cast<std::int64_t>(screen) - static_cast<std::int64_t>(window)) / 2);
}
}

sf::Vector2i WindowPlacement::centred(sf::Vector2u screen, sf::Vector2u window)
{
    return sf::Vector2i(centredEdge(screen.x, window.x), centredEdge(screen.y, window.y));
}
