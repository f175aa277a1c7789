#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

// Where an arrow key points, y growing down the screen: Right (1, 0), Left
// (-1, 0), Down (0, 1), Up (0, -1); (0, 0) for any other key.
inline sf::Vector2i arrowDirection(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Right: return {1, 0};
    case sf::Keyboard::Left: return {-1, 0};
    case sf::Keyboard::Down: return {0, 1};
    case sf::Keyboard::Up: return {0, -1};
    default: return {0, 0};
    }
}
