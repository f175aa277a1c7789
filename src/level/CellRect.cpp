/*
 * Makes cell rectangles from two corners and cuts them to a grid, with far edges one past the last
 * cell.
 */
#include "level/CellRect.h"

#include <algorithm>

CellRect CellRect::spanning(sf::Vector2i a, sf::Vector2i b)
{
    const sf::Vector2i low(std::min(a.x, b.x), std::min(a.y, b.y));
    const sf::Vector2i high(std::max(a.x, b.x), std::max(a.y, b.y));
    // Corners (5, 2) and (3, 4) give low (3, 2), high (5, 4) and a size of 3 x 3.
    return CellRect{low, high - low + sf::Vector2i(1, 1)};
}

CellRect CellRect::clippedTo(int width, int height) const
{
    const sf::Vector2i low(std::max(origin.x, 0), std::max(origin.y, 0));
    // In 64 bits: a rectangle near the int range must not wrap its far edge.
    const auto far = [](int start, int length, int limit) {
        return static_cast<int>(std::min<long long>(static_cast<long long>(start) + length, limit));
    };
    const sf::Vector2i high(far(origin.x, size.x, width), far(origin.y, size.y, height));
    // No overlap gives the empty rectangle at (0, 0), never a negative size.
    if (high.x <= low.x || high.y <= low.y)
        return CellRect{};
    return CellRect{low, high - low};
}
