#pragma once

#include <SFML/System/Vector2.hpp>

// A stretch of the zoomed world, in window pixels at one zoom, that a picture
// of the level kept off-screen covers: the window's view with a margin round
// it, so the view can move a while before the picture must be drawn again.
struct PictureArea {
    sf::Vector2i origin; // the zoomed world's pixel at the picture's top-left
    sf::Vector2i size;

    // The area of `windowSize` plus `margin` pixels on every side, centred on
    // the window whose top-left shows the zoomed world's pixel `scroll`.
    static PictureArea around(sf::Vector2i scroll, sf::Vector2i windowSize, int margin);

    // Whether every pixel of that window lies in the area.
    bool covers(sf::Vector2i scroll, sf::Vector2i windowSize) const;

    bool operator==(const PictureArea& other) const { return origin == other.origin && size == other.size; }
};
