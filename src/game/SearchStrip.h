#pragma once

#include "game/BitmapText.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>

// How far a route search has got, while it runs: a dark strip across the
// window below the run's banner, filled from the left in the palette's gold
// as far as the search has got towards its bound, with a line in the pixel
// font: the banner's strip (RunBanner::drawStrip) across the whole width.
struct SearchStrip {
    static constexpr int top = 80; // window pixels: below the banner of a finished run
    static const sf::Color fillColor;

    // The strip in a window of this width (the text's scale as the status line's).
    static sf::IntRect area(const std::string& text, int windowWidth);
    // `done`: from 0 to 1.
    static void draw(sf::RenderTarget& target, const BitmapText& font, float done, const std::string& text);
};
