#include "game/SearchStrip.h"

#include "game/StatusLine.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>

namespace {
const sf::Color stripColor(20, 16, 28, 200);
const sf::Color textColor(255, 255, 255);
}

const sf::Color SearchStrip::fillColor(255, 210, 70, 160);

sf::IntRect SearchStrip::area(const std::string& text, int windowWidth)
{
    const int scale = StatusLine::scaleFor(text, windowWidth);
    return {0, top, windowWidth, BitmapText::glyphHeight * scale + 2 * margin * scale};
}

void SearchStrip::draw(sf::RenderTarget& target, const BitmapText& font, float done, const std::string& text)
{
    const sf::View previous = target.getView();
    target.setView(target.getDefaultView());
    const int windowWidth = static_cast<int>(target.getDefaultView().getSize().x);
    const sf::IntRect strip = area(text, windowWidth);
    sf::RectangleShape shape(sf::Vector2f(static_cast<float>(strip.width), static_cast<float>(strip.height)));
    shape.setPosition(static_cast<float>(strip.left), static_cast<float>(strip.top));
    shape.setFillColor(stripColor);
    target.draw(shape);
    shape.setSize(sf::Vector2f(static_cast<float>(strip.width) * std::clamp(done, 0.f, 1.f), static_cast<float>(strip.height)));
    shape.setFillColor(fillColor);
    target.draw(shape);
    const int scale = StatusLine::scaleFor(text, windowWidth);
    font.draw(target, text,
        sf::Vector2f(static_cast<float>(strip.left + margin * scale), static_cast<float>(strip.top + margin * scale)),
        scale, textColor);
    target.setView(previous);
}
