#include "editor/CellLine.h"

#include <cstdint>
#include <cstdlib>

std::vector<sf::Vector2i> CellLine::between(sf::Vector2i from, sf::Vector2i to)
{
    // Bresenham's walk, in 64 bits so that cells far apart do not overflow
    // the error term; the longer axis takes one step a cell.
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(to.x) - from.x);
    const std::int64_t dy = -std::llabs(static_cast<std::int64_t>(to.y) - from.y);
    const int stepX = from.x < to.x ? 1 : -1;
    const int stepY = from.y < to.y ? 1 : -1;
    std::int64_t error = dx + dy;
    std::vector<sf::Vector2i> cells;
    cells.reserve(static_cast<std::size_t>(std::max(dx, -dy) + 1));
    sf::Vector2i at = from;
    while (true) {
        cells.push_back(at);
        if (at == to)
            return cells;
        const std::int64_t doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            at.x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            at.y += stepY;
        }
    }
}
