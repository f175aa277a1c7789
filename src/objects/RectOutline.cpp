/*
 * Draws one filled and outlined rectangle through a temporary SFML shape, so no state survives
 * between calls.
 */
#include "objects/RectOutline.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>

void drawRectOutline(sf::RenderTarget* target, float left, float top, float width, float height,
    sf::Color fillColor, float outlineThickness, sf::Color outlineColor)
{
    sf::RectangleShape shape;
    shape.setSize(sf::Vector2f(width, height));
    shape.setPosition(left, top);
    shape.setFillColor(fillColor);
    // SFML grows a positive thickness outward from the box, a negative one inward.
    shape.setOutlineThickness(outlineThickness);
    shape.setOutlineColor(outlineColor);
    target->draw(shape, sf::RenderStates::Default);
}
