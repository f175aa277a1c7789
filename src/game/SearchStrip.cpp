/*
 * Shows a search's progress as a fill across a strip as wide as the window, with a line of text.
 * area settles the strip's place, and draw measures the fill against that same rectangle.
 */
#include "game/SearchStrip.h"

#include "game/RunBanner.h"
#include "game/StatusLine.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <algorithm>

const sf::Color SearchStrip::fillColor(255, 210, 70, 160);

sf::IntRect SearchStrip::area(const std::string& text, int windowWidth)
{
    const int scale = StatusLine::scaleFor(text, windowWidth);
    // One line of glyphs plus the banner's margin above and below, all multiplied by the text's
    // scale.
    return {0, top, windowWidth, BitmapText::glyphHeight * scale + 2 * RunBanner::margin * scale};
}

void SearchStrip::draw(sf::RenderTarget& target, const BitmapText& font, float done, const std::string& text)
{
    const int windowWidth = static_cast<int>(target.getDefaultView().getSize().x);
    const sf::IntRect strip = area(text, windowWidth);
    RunBanner::drawStrip(target, font, strip, text, StatusLine::scaleFor(text, windowWidth), [&](sf::RenderTarget& on) {
        // Half done in a window 800 wide fills 400 pixels. The clamp keeps a value above 1 inside
        // the strip and one below 0 from giving a negative width.
        sf::RectangleShape filled(sf::Vector2f(
            static_cast<float>(strip.width) * std::clamp(done, 0.f, 1.f), static_cast<float>(strip.height)));
        filled.setPosition(static_cast<float>(strip.left), static_cast<float>(strip.top));
        filled.setFillColor(fillColor);
        on.draw(filled);
    });
}
