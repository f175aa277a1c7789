/*
 * Runs one MyGame in a 640 by 480 mode and returns 0 afterwards.
 */
#include "game/MyGame.h"

#include <SFML/Window/VideoMode.hpp>

#include <string>

int main()
{
    MyGame game;
    const std::string title = "Quillhop";
    game.run(sf::VideoMode(640, 480, 32), title);
    return 0;
}
