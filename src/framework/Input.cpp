/*
 * Passes each query to the installed Source, or to SFML while there is none; the pointer is shared
 * by the whole program and not owned, so setSource never deletes the one it replaces.
 */
#include "framework/Input.h"

#include <SFML/Window/Window.hpp>

const Input::Source* Input::source = nullptr;

bool Input::isKeyPressed(sf::Keyboard::Key key)
{
    return source ? source->isKeyPressed(key) : sf::Keyboard::isKeyPressed(key);
}

bool Input::isButtonPressed(sf::Mouse::Button button)
{
    return source ? source->isButtonPressed(button) : sf::Mouse::isButtonPressed(button);
}

sf::Vector2i Input::getMousePosition(const sf::Window& relativeTo)
{
    return source ? source->getMousePosition(relativeTo) : sf::Mouse::getPosition(relativeTo);
}

void Input::setSource(const Source* newSource)
{
    source = newSource;
}
