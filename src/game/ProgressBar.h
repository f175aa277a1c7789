#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

// The strip that shows how far the work beside the game has come (a large
// fill, a save of a large level): a frame of whole pixels across the top of
// the window, below the sliding tile, filled from the left.
class ProgressBar {
public:
    // Window pixels from the top to the frame, its height, and its border.
    static constexpr int top = 40;
    static constexpr int height = 12;
    static constexpr int border = 2;

    // `fraction` from 0 to 1, in the window's own pixels whatever its view.
    static void draw(sf::RenderTarget& target, float fraction);
};
