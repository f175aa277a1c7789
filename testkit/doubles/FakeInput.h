#pragma once

#include "framework/Input.h"

#include <SFML/Window/Event.hpp>

#include <set>

// Held keys, buttons and a cursor set by the test. Installs itself as the
// game's input for its lifetime.
class FakeInput : public Input::Source {
public:
    FakeInput() { Input::setSource(this); }
    ~FakeInput() { Input::setSource(nullptr); }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    void press(sf::Keyboard::Key key) { keys.insert(key); }
    void release(sf::Keyboard::Key key) { keys.erase(key); }
    void releaseAllKeys() { keys.clear(); }
    void press(sf::Mouse::Button button) { buttons.insert(button); }
    void release(sf::Mouse::Button button) { buttons.erase(button); }
    void moveMouse(sf::Vector2i position) { mouse = position; }

    bool isKeyPressed(sf::Keyboard::Key key) const override { return keys.count(key) != 0; }
    bool isButtonPressed(sf::Mouse::Button button) const override { return buttons.count(button) != 0; }
    sf::Vector2i getMousePosition(const sf::Window&) const override { return mouse; }

private:
    std::set<sf::Keyboard::Key> keys;
    std::set<sf::Mouse::Button> buttons;
    sf::Vector2i mouse{-1000, -1000};
};

// The event a window receives when a button goes down over it.
inline sf::Event buttonPress(sf::Mouse::Button button)
{
    sf::Event event{};
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton = sf::Event::MouseButtonEvent{button, 0, 0};
    return event;
}

// The event a window receives when a key goes down, with the modifiers held.
inline sf::Event keyPress(sf::Keyboard::Key code, bool control = false, bool shift = false, bool alt = false)
{
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key = sf::Event::KeyEvent{code, alt, control, shift, false};
    return event;
}
