#pragma once

#include "level/Level.h"
#include "run/LevelThings.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// Draws a level's tiles from a tileset: only the cells whose tile can show
// in the target, as a batch instead of a sprite a tile, pixel for pixel what
// a sprite a tile draws. Cells with tileset picture (0, 0) stay blank. The
// run's things are drawn as it has them: cells it pictures otherwise, and
// its walkers where they are.
class TileRenderer {
public:
    using ChangedPictures = std::vector<LevelThings::CellPicture>;

    // Tile (x, y) lands at offset + (x, y) * tileSize * scale, from the
    // tileset's tiles of `tileSize` pixels, through the target's view; a cell
    // of `changed` (row by row, each row from the left) shows its picture there instead.
    void draw(sf::RenderTarget& target, const Level& level, const sf::Texture& tileset, int tileSize,
        sf::Vector2f offset, float scale, const ChangedPictures& changed = {});
    // The walkers that can show in the target, through its view, at their
    // places in the world (`tileSize` pixels to a cell in the tileset and the world alike).
    void drawWalkers(sf::RenderTarget& target, const LevelThings& things, const sf::Texture& tileset, int tileSize);

    // What lies behind the tiles: the whole target `outside`, and the level's
    // rectangle, from (0, 0) to `extent` in the target's view, `sky`.
    static void drawBackdrop(sf::RenderTarget& target, sf::Vector2f extent, sf::Color sky, sf::Color outside);

private:
    // The visible tiles as two triangle strips, those inside the target and
    // those across its edge; kept to reuse their memory. Plain vectors: a
    // zoomed-out frame adds some 12000 vertices, and sf::VertexArray's
    // append is a call into the library for each.
    std::vector<sf::Vertex> tileVertices;
    std::vector<sf::Vertex> edgeVertices;
    std::vector<LevelThings::WalkerPicture> walkers;
};
