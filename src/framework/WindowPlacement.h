#pragma once

#include <SFML/System/Vector2.hpp>

// Where a window sits in the middle of its screen. SFML 2.5.1 centres a new
// window's top edge by the screen's width instead of its height, which puts
// the bottom of the window below a landscape screen; the game moves it here.
class WindowPlacement {
public:
    // The top-left corner, rounded toward zero; negative when the window is the larger.
    static sf::Vector2i centred(sf::Vector2u screen, sf::Vector2u window);
};
