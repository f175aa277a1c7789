#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

// The tileset at a fraction of its size, for drawing a zoomed-out level texel
// for pixel. Shrunk by the renderer instead, every pixel's centre of a tile
// at half or a quarter size falls on the border of two texels, and which one
// it takes changes with the target and the tile's place: a picture kept and
// copied would not match one drawn anew. Shrunk here, it is fixed.
class ShrunkTileset {
public:
    // Each pixel of the result is the texel of its `factor` x `factor` block
    // just right of and below the block's centre, the one a renderer picks
    // there when it rounds up; a partial block at the right or bottom edge
    // takes its last texel. A factor below 2 returns the tileset as it is.
    static sf::Image shrink(const sf::Image& tileset, int factor);

    // The tileset shrunk by `factor`, made again only when the factor or the
    // tileset (its texture object, or its size) differs from the last call.
    // False when the tileset cannot be read back or the texture not made.
    bool update(const sf::Texture& tileset, int factor);
    const sf::Texture& texture() const { return shrunk; }
    // The tileset's texture holds another picture now: the next update shrinks it anew.
    void forget() { source = nullptr; }

private:
    const sf::Texture* source = nullptr;
    sf::Vector2u sourceSize;
    int madeFactor = 0;
    sf::Texture shrunk;
};
