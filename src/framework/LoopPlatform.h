#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>

// What the main loop needs from the world outside: the window's event queue,
// a clock it can wait on, and a way to keep the window's picture while the
// game draws nothing. The game runs on the window's; tests feed their own
// events and time.
class LoopPlatform {
public:
    virtual bool pollEvent(sf::Event& event) = 0;
    // Monotonic time since some fixed start.
    virtual sf::Time now() = 0;
    virtual void sleep(sf::Time duration) = 0;

    // As the focus goes: keeps the last presented frame showing while nothing
    // is drawn. Without a compositor X keeps no copy of a covered window, so a
    // window dragged across the unfocused game would leave its trail there.
    virtual void keepFrame() {}
    // As the focus comes back: the game's own frames take over again.
    virtual void releaseFrame() {}

protected:
    ~LoopPlatform() = default;
};
