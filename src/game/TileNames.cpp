#include "game/TileNames.h"

#include "framework/PathDigest.h"

#include <array>

namespace {
struct Named {
    int x;
    int y;
    const char* name; // at most 17 characters: a line of the docked palette's list
};

// Row by row, as tools/makeart.cpp paints them; the art test holds this
// table to the picture, cell by cell.
constexpr std::array<Named, 33> names = {{
    {1, 0, "grass"}, {2, 0, "cloud"}, {3, 0, "grass, left end"}, {4, 0, "grass, right end"},
    {5, 0, "grass, alone"},
    {0, 1, "dirt"}, {1, 1, "dirt with pebbles"}, {2, 1, "dirt, left side"}, {3, 1, "dirt, right side"},
    {4, 1, "flower"}, {5, 1, "grass tuft"},
    {0, 2, "bricks"}, {1, 2, "mossy bricks"}, {2, 2, "stone block"}, {3, 2, "pink flower"}, {4, 2, "spikes"},
    {5, 2, "flag"},
    {0, 3, "plank"}, {1, 3, "plank, left end"}, {2, 3, "plank, right end"}, {3, 3, "plank, alone"},
    {4, 3, "checkpoint"}, {5, 3, "checkpoint, on"},
    {0, 4, "gem"}, {1, 4, "mushroom"}, {2, 4, "bush"}, {3, 4, "signpost"}, {4, 4, "crate"},
    {5, 4, "walker"},
    {0, 5, "dirt base"}, {1, 5, "dirt base, left"}, {2, 5, "dirt base, right"}, {3, 5, "spring"},
}};

// The pixels of assets/tiles.png: the art test fails when makeart paints
// them otherwise, and names and digest are brought up to date together.
const char* const ourDigest = "204d74b9962a7171";
}

std::string TileNames::digestOf(const sf::Image& tileset)
{
    const sf::Vector2u size = tileset.getSize();
    if (size.x == 0 || size.y == 0)
        return "";
    // The digest of names serves bytes of any kind; the size goes first, so
    // the same bytes cut into other rows are another tileset.
    const auto* pixels = reinterpret_cast<const char*>(tileset.getPixelsPtr());
    return PathDigest::of(std::to_string(size.x) + "x" + std::to_string(size.y) + ":"
        + std::string(pixels, pixels + std::size_t{size.x} * size.y * 4));
}

bool TileNames::isOurs(const sf::Image& tileset)
{
    return digestOf(tileset) == ourDigest;
}

std::string TileNames::ofOurs(sf::Vector2i tile)
{
    for (const Named& named : names)
        if (named.x == tile.x && named.y == tile.y)
            return named.name;
    return "";
}

std::string TileNames::line(sf::Vector2i tile, bool ours)
{
    if (ours)
        if (std::string name = ofOurs(tile); !name.empty())
            return name;
    return "tile " + std::to_string(tile.x) + "," + std::to_string(tile.y);
}
