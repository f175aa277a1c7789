#pragma once

#include "game/Overview.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>

// Where the window's parts go: the level's view, the palette docked at its
// right when the window is wide enough for both (wider than 640 and the
// palette), and the overview over the level view's bottom-right corner. In
// a window of 640 x 480 the level has the whole window and the palette
// opens over it, as it always did.
struct WindowLayout {
    sf::IntRect level;               // the level's view, from the window's top-left corner
    std::optional<sf::IntRect> dock; // the docked palette, while it is open
    std::optional<Overview> overview;

    static WindowLayout of(sf::Vector2u window, sf::Vector2u tileset, bool paletteOpen, bool overviewShown,
        sf::Vector2i levelCells);
    // Whether a window this size docks the palette beside the level: wider
    // than the 640 pixels of the first window and the docked palette.
    static bool docks(sf::Vector2u window, sf::Vector2u tileset);

    // Whether a window pixel shows the level, not a panel beside or over it.
    bool showsLevel(sf::Vector2i pixel) const;
};
