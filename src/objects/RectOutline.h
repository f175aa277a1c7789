#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

// A rectangle drawn on the target with a shape made for the one call: the
// debug outlines of a solid object's box and of where its next move takes it.
void drawRectOutline(sf::RenderTarget* target, float left, float top, float width, float height,
    sf::Color fillColor, float outlineThickness, sf::Color outlineColor);
