#pragma once

#include "level/Level.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// Draws a level's tiles from a tileset: only the cells whose tile can show
// in the target, as a batch instead of a sprite a tile, pixel for pixel what
// a sprite a tile draws. Cells with tileset picture (0, 0) stay blank.
class TileRenderer {
public:
    // Tile (x, y) lands at offset + (x, y) * tileSize * scale, from the
    // tileset's tiles of `tileSize` pixels, through the target's view.
    void draw(sf::RenderTarget& target, const Level& level, const sf::Texture& tileset, int tileSize,
        sf::Vector2f offset, float scale);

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
};
