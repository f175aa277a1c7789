#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

// What the palette calls the picture under the cursor. Our own tileset
// (assets/tiles.png, painted by tools/makeart.cpp) has a name for every
// picture; it is told from any other by its pixels, so a tileset of the
// maker's own, even one named tiles.png, has its pictures told by place.
class TileNames {
public:
    // Whether these are our tileset's pixels, exactly.
    static bool isOurs(const sf::Image& tileset);
    // The name of our tileset's picture at `tile`; "" where it has none
    // (tile 0, 0 and the cells left clear).
    static std::string ofOurs(sf::Vector2i tile);
    // The line that names `tile`: its name in our tileset, else its place ("tile 3,5").
    static std::string line(sf::Vector2i tile, bool ours);
    // The digest our tileset's pixels give, as isOurs compares it.
    static std::string digestOf(const sf::Image& tileset);
};
