#pragma once

#include "game/BitmapText.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <string>

// The line a finished run says, shown across the top of the window in the
// pixel font on a dark strip, below the row the sliding tile runs along.
struct RunBanner {
    static constexpr int top = 40;  // window pixels: under the sliding tile's row
    static constexpr int margin = 4; // around the text, in font pixels
    static const sf::Color textColor;

    // Where the strip goes in a window of this width, and the text's scale.
    static sf::IntRect area(const std::string& text, int windowWidth, int stripTop = top);
    static int scaleFor(const std::string& text, int windowWidth);
    // Nothing for an empty text.
    static void draw(sf::RenderTarget& target, const BitmapText& font, const std::string& text);
    // The same strip with its top at `stripTop`: a second line below the first.
    static void draw(sf::RenderTarget& target, const BitmapText& font, const std::string& text, int stripTop);
};
