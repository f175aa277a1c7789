#include "editor/MouseStroke.h"

void MouseStroke::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::GainedFocus) {
        left = false;
        right = false;
    } else if (event.type == sf::Event::MouseButtonPressed) {
        if (event.mouseButton.button == sf::Mouse::Left)
            left = true;
        else if (event.mouseButton.button == sf::Mouse::Right)
            right = true;
    }
}

void MouseStroke::update(bool leftDown, bool rightDown)
{
    left = left && leftDown;
    right = right && rightDown;
}

bool MouseStroke::isHeld(sf::Mouse::Button button) const
{
    if (button == sf::Mouse::Left)
        return left;
    return button == sf::Mouse::Right && right;
}

bool MouseStroke::isAnyHeld() const
{
    return left || right;
}
