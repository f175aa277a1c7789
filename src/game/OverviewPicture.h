#pragma once

#include "editor/LevelListener.h"
#include "game/TileColours.h"
#include "level/CellRect.h"
#include "level/Level.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <optional>

// The level a pixel or less a cell: each cell the colour of its picture
// from afar (TileColours), and a pixel that stands for several cells the
// mean of theirs. It is the overview's picture, and the level's at the
// zooms below 1/4, where a tile would be a few pixels or less. A picture is
// kept for every shrink asked for and mended where the document says cells
// changed, so an edit costs the cells it changed, not the level.
class OverviewPicture : public LevelListener {
public:
    explicit OverviewPicture(sf::Color sky) : sky(sky) {}

    // The level's picture, a pixel for each `cellsPerPixel` x `cellsPerPixel`
    // cells (a power of two; those of the last row and column may be fewer),
    // up to date; nothing for an empty level or when no texture can be made.
    const sf::Texture* picture(const Level& level, const sf::Texture& tileset, int cellsPerPixel);
    // The same as pixels, for the tests that need no display.
    const sf::Image* pixels(const Level& level, const sf::Image& tileset, int cellsPerPixel);

    void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override;
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;

private:
    struct Shrunk {
        sf::Vector2i cells; // the level's size it was made for
        sf::Image image;
        std::optional<CellRect> stale;           // cells changed since the image was mended
        sf::Texture texture;
        bool onTexture = false;                  // the texture made from the image
        std::optional<sf::IntRect> staleTexture; // the image's pixels changed since the texture was
    };

    // The colours of this tileset's pictures, taken again when it is another.
    template <typename Tileset, typename ReadPixels>
    void useTileset(const Tileset& tileset, ReadPixels readPixels);
    // The picture at that shrink with its image up to date; nothing for an empty level.
    Shrunk* mended(const Level& level, int cellsPerPixel);

    sf::Color sky;
    const void* tilesetSeen = nullptr; // the tileset the colours were taken from, by its object and size
    sf::Vector2u tilesetSize;
    TileColours colours;
    std::map<int, Shrunk> shrunk; // by cells per pixel
};
