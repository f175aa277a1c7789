/*
 * Works out one average colour for each tile of the tileset in the constructor, so that meanOf can
 * colour a stretch of the level from those averages without reading pixels again. Sum does the
 * averaging at both stages.
 */
#include "game/TileColours.h"

#include <cstdint>

namespace {
struct Sum {
    std::uint64_t r = 0;
    std::uint64_t g = 0;
    std::uint64_t b = 0;
    std::uint64_t count = 0;

    void add(sf::Color c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        ++count;
    }
    sf::Color mean(sf::Color none) const
    {
        // Without this an empty sum would divide by zero.
        if (count == 0)
            return none;
        // Adding half the count rounds to the nearest: a total of 5 over 2 gives (5 + 1) / 2 = 3,
        // not 2.
        const auto channel = [this](std::uint64_t total) { return static_cast<sf::Uint8>((total + count / 2) / count); };
        return sf::Color(channel(r), channel(g), channel(b));
    }
};
}

// The divisions drop a partial tile at the right or bottom edge, so getPixel below stays inside
// the image.
TileColours::TileColours(const sf::Image& tileset, sf::Color sky)
    : sky(sky),
      columns(static_cast<int>(tileset.getSize().x) / Level::tileSize),
      rows(static_cast<int>(tileset.getSize().y) / Level::tileSize)
{
    colours.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int tileY = 0; tileY < rows; ++tileY)
        for (int tileX = 0; tileX < columns; ++tileX) {
            Sum sum;
            for (int y = 0; y < Level::tileSize; ++y)
                for (int x = 0; x < Level::tileSize; ++x) {
                    const sf::Color c = tileset.getPixel(static_cast<unsigned>(tileX * Level::tileSize + x),
                        static_cast<unsigned>(tileY * Level::tileSize + y));
                    // Over the sky, as the game blends a picture drawn on it.
                    const auto over = [&c](sf::Uint8 top, sf::Uint8 below) {
                        // The 127 rounds the division by 255: white at alpha 128 over black gives
                        // (32640 + 127) / 255 = 128. The products are computed as int, so they do
                        // not overflow a byte.
                        return static_cast<sf::Uint8>((top * c.a + below * (255 - c.a) + 127) / 255);
                    };
                    sum.add(sf::Color(over(c.r, sky.r), over(c.g, sky.g), over(c.b, sky.b)));
                }
            // Colours are stored row by row, so a tile's index is tileY * columns + tileX.
            colours.push_back(sum.mean(sky));
        }
}

sf::Color TileColours::meanOf(const Level& level, const CellRect& cells) const
{
    Sum sum;
    const sf::Vector2i end = cells.end();
    for (int y = cells.origin.y; y < end.y; ++y)
        for (int x = cells.origin.x; x < end.x; ++x) {
            const LevelBlock& block = level.cellAt(x, y);
            // Each cell adds its tile's average once, so all cells weigh the same.
            sum.add(of(block.tileX, block.tileY));
        }
    // A rectangle without cells comes out as the sky.
    return sum.mean(sky);
}
