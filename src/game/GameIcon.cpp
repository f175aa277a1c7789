/*
 * Decodes the PNG bytes linked into the program into an image.
 */
#include "game/GameIcon.h"

#include <cstddef>

extern const unsigned char iconPng[];
extern const std::size_t iconPngSize;

sf::Image GameIcon::image()
{
    sf::Image icon;
    icon.loadFromMemory(iconPng, iconPngSize);
    return icon;
}
