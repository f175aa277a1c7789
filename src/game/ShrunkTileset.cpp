/*
 * Makes a smaller tileset by picking one texel from each block, and keeps the resulting texture
 * until the source, its size or the factor changes.
 */
#include "game/ShrunkTileset.h"

#include <algorithm>

sf::Image ShrunkTileset::shrink(const sf::Image& tileset, int factor)
{
    if (factor < 2)
        return tileset;
    const sf::Vector2u size = tileset.getSize();
    const unsigned step = static_cast<unsigned>(factor);
    sf::Image shrunk;
    if (size.x == 0 || size.y == 0)
        return shrunk;
    // Rounded up so that a partial block gets a pixel too: 10 texels at factor 4 give 13 / 4 = 3,
    // and the last pixel samples 2 * 4 + 2 = 10, clamped to 9.
    shrunk.create((size.x + step - 1) / step, (size.y + step - 1) / step);
    for (unsigned y = 0; y < shrunk.getSize().y; ++y)
        for (unsigned x = 0; x < shrunk.getSize().x; ++x)
            shrunk.setPixel(x, y,
                tileset.getPixel(std::min(x * step + step / 2, size.x - 1), std::min(y * step + step / 2, size.y - 1)));
    return shrunk;
}

bool ShrunkTileset::update(const sf::Texture& tileset, int factor)
{
    if (source == &tileset && sourceSize == tileset.getSize() && madeFactor == factor)
        return true;
    // Forgotten first, so that after a failure below the next call tries again instead of
    // reporting success.
    source = nullptr;
    const sf::Image full = tileset.copyToImage();
    if (full.getSize().x == 0 || !shrunk.loadFromImage(shrink(full, factor)))
        return false;
    source = &tileset;
    sourceSize = tileset.getSize();
    madeFactor = factor;
    return true;
}
