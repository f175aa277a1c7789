#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

namespace sf {
class Window;
}

// The one place the game reads held keys, mouse buttons and the cursor.
// By default it asks SFML's real-time state (which needs an X display);
// tests install their own Source so the game logic runs without one.
class Input {
public:
    class Source {
    public:
        virtual bool isKeyPressed(sf::Keyboard::Key key) const = 0;
        virtual bool isButtonPressed(sf::Mouse::Button button) const = 0;
        virtual sf::Vector2i getMousePosition(const sf::Window& relativeTo) const = 0;

    protected:
        ~Source() = default;
    };

    static bool isKeyPressed(sf::Keyboard::Key key);
    static bool isButtonPressed(sf::Mouse::Button button);
    static sf::Vector2i getMousePosition(const sf::Window& relativeTo);

    // nullptr goes back to SFML's real-time state. The source must outlive its use.
    static void setSource(const Source* source);

private:
    static const Source* source;
};
