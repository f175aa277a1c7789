#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// Where a box moving by `velocity` in one step comes to rest against one
// obstacle cell; a one-way obstacle stops only a box coming down onto its top.
// Returns the box moved by the truncated velocity when nothing stops it.
sf::FloatRect sweepRect(sf::FloatRect before, sf::FloatRect obstacle, sf::Vector2f velocity, bool oneWay);

// The smallest rectangle holding both (negative sizes allowed).
sf::FloatRect boundingRect(sf::FloatRect a, sf::FloatRect b);

// True for +inf and -inf; false for finite values and NaN.
bool isInfinite(float f);
