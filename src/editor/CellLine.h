#pragma once

#include <SFML/System/Vector2.hpp>

#include <vector>

// The cells a straight line from one cell to another passes, both ends
// included, each next to the one before (across a side or a corner): what
// a stroke paints between two places the cursor was seen at.
class CellLine {
public:
    static std::vector<sf::Vector2i> between(sf::Vector2i from, sf::Vector2i to);
};
