#pragma once

#include "framework/LoopPlatform.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

// The system's clock and sleep with no window and no events: the main loop's
// own timing, measured without a display.
class RealTimePlatform : public LoopPlatform {
public:
    bool pollEvent(sf::Event&) override { return false; }
    sf::Time now() override { return clock.getElapsedTime(); }
    void sleep(sf::Time duration) override { sf::sleep(duration); }

private:
    sf::Clock clock;
};
