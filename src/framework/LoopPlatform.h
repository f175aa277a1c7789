#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>

// What the main loop needs from the world outside: the window's event queue
// and a clock it can wait on. The game runs on the window's; tests feed their
// own events and time.
class LoopPlatform {
public:
    virtual bool pollEvent(sf::Event& event) = 0;
    // Monotonic time since some fixed start.
    virtual sf::Time now() = 0;
    virtual void sleep(sf::Time duration) = 0;

protected:
    ~LoopPlatform() = default;
};
