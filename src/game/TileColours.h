#pragma once

#include "level/CellRect.h"
#include "level/Level.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <vector>

// The colour each picture of a tileset shows from afar: the mean of its
// pixels over the sky. The overview and the farthest zooms, where a cell is
// a few pixels or less, draw a cell so, and a pixel that stands for several
// cells in the mean of theirs.
class TileColours {
public:
    TileColours() = default;
    TileColours(const sf::Image& tileset, sf::Color sky);

    // A cell's colour: its picture's; the sky for no picture (0, 0) or one beyond the tileset.
    sf::Color of(int tileX, int tileY) const
    {
        if (tileX < 0 || tileY < 0 || tileX >= columns || tileY >= rows || (tileX == 0 && tileY == 0))
            return sky;
        return colours[static_cast<std::size_t>(tileY) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(tileX)];
    }
    // The mean colour of the level's cells in `cells`, which lie inside it.
    sf::Color meanOf(const Level& level, const CellRect& cells) const;

private:
    sf::Color sky;
    int columns = 0;
    int rows = 0;
    std::vector<sf::Color> colours; // row by row
};
