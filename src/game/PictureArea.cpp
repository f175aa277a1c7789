/*
 * Computes the stretch of the zoomed world an off-screen picture covers and tests whether a window
 * still lies inside it.
 */
#include "game/PictureArea.h"

PictureArea PictureArea::around(sf::Vector2i scroll, sf::Vector2i windowSize, int margin)
{
    // Along x, with scroll 100, a window of 800 and a margin of 50, the area runs from 50 to 950,
    // so covers holds for scrolls from 50 to 150.
    return PictureArea{scroll - sf::Vector2i(margin, margin), windowSize + sf::Vector2i(2 * margin, 2 * margin)};
}

bool PictureArea::covers(sf::Vector2i scroll, sf::Vector2i windowSize) const
{
    // In 64 bits: a scroll near the camera's limit plus a window stays exact.
    const auto inside = [](long long from, long long length, long long start, long long stop) {
        return from >= start && from + length <= stop;
    };
    return inside(scroll.x, windowSize.x, origin.x, static_cast<long long>(origin.x) + size.x)
        && inside(scroll.y, windowSize.y, origin.y, static_cast<long long>(origin.y) + size.y);
}
