#pragma once

#include "doubles/FakeInput.h"
#include "game/MyGame.h"

#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

// MyGame with the window opened by hand instead of by run(), so that one
// frame's hooks can be called in a loop, for the frame benchmarks.
class FrameGame final : public MyGame {
public:
    void open(sf::Vector2u size = sf::Vector2u(640, 480))
    {
        sf::ContextSettings settings(0, 0, 8, 2, 0);
        window.create(sf::VideoMode(size.x, size.y, 32), "Quillhop", sf::Style::Close, settings);
        loadContent();
        initialize();
    }

    void drainEvents()
    {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
    }

    void restart(sf::Vector2f start = sf::Vector2f(100, 100))
    {
        // As R does: a run that reached the flag would hold the player there.
        handleEvent(keyPress(sf::Keyboard::R));
        player.setPosition(start);
        player.setVelocity(sf::Vector2f(0, 0));
    }
};
