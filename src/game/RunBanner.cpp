/*
 * Draws a line of text on a dark strip, centred across the window. area and draw both take the
 * scale from scaleFor, so the strip and its text agree in size.
 */
#include "game/RunBanner.h"

#include "framework/PixelView.h"
#include "game/StatusLine.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

namespace {
const sf::Color stripColor(20, 16, 28, 200);
}

const sf::Color RunBanner::textColor(255, 255, 255);

int RunBanner::scaleFor(const std::string& text, int windowWidth)
{
    // The status line's fit test allows for a margin of 4 font pixels at each side, the same as
    // margin here; if one changes, the other must follow.
    return StatusLine::scaleFor(text, windowWidth);
}

sf::IntRect RunBanner::area(const std::string& text, int windowWidth, int stripTop)
{
    const int scale = scaleFor(text, windowWidth);
    // The margin grows with the text: at scale 2 it is 8 pixels a side, so 16 are added to the
    // width and to the height.
    const sf::Vector2i size = BitmapText::size(text, scale) + sf::Vector2i(2, 2) * (margin * scale);
    // A text too wide even at scale 1 gives a negative left, so both its ends are cut off equally.
    return {(windowWidth - size.x) / 2, stripTop, size.x, size.y};
}

void RunBanner::draw(sf::RenderTarget& target, const BitmapText& font, const std::string& text)
{
    draw(target, font, text, top);
}

void RunBanner::draw(sf::RenderTarget& target, const BitmapText& font, const std::string& text, int stripTop)
{
    if (text.empty())
        return;
    // The caller's view is put back at the end, so whatever is drawn next is not shifted.
    const sf::View previous = target.getView();
    target.setView(PixelView::of(target));
    const int windowWidth = static_cast<int>(target.getSize().x);
    const sf::IntRect strip = area(text, windowWidth, stripTop);
    sf::RectangleShape shape(sf::Vector2f(static_cast<float>(strip.width), static_cast<float>(strip.height)));
    shape.setPosition(static_cast<float>(strip.left), static_cast<float>(strip.top));
    shape.setFillColor(stripColor);
    target.draw(shape);
    const int scale = scaleFor(text, windowWidth);
    font.draw(target, text,
        sf::Vector2f(static_cast<float>(strip.left + margin * scale), static_cast<float>(strip.top + margin * scale)),
        scale, textColor);
    target.setView(previous);
}
