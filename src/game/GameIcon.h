#pragma once

#include <SFML/Graphics/Image.hpp>

// The window's icon (assets/icon.png, painted by tools/makeart.cpp), built into
// the program so that it shows whatever folder the game runs from.
class GameIcon {
public:
    static sf::Image image();
};
