#include "game/ProgressBar.h"

#include "framework/PixelView.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>

namespace {
// As dark as the status line's strip, filled with a yellow that stands out from the sky.
const sf::Color frameColor(20, 16, 28, 220);
const sf::Color fillColor(255, 214, 92);
}

void ProgressBar::draw(sf::RenderTarget& target, float fraction)
{
    const sf::View previous = target.getView();
    const sf::View pixels = PixelView::of(target);
    target.setView(pixels);
    const sf::Vector2f window = pixels.getSize();
    // Half the window wide, centred, on whole pixels.
    const float width = std::floor(window.x / 2);
    const float left = std::floor((window.x - width) / 2);
    sf::RectangleShape frame({width, static_cast<float>(height)});
    frame.setPosition(left, static_cast<float>(top));
    frame.setFillColor(frameColor);
    target.draw(frame);
    const float inner = width - 2 * border;
    const float filled = std::floor(inner * std::clamp(fraction, 0.0f, 1.0f));
    if (filled > 0) {
        sf::RectangleShape bar({filled, static_cast<float>(height - 2 * border)});
        bar.setPosition(left + border, static_cast<float>(top + border));
        bar.setFillColor(fillColor);
        target.draw(bar);
    }
    target.setView(previous);
}
