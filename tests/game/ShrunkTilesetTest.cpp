/*
 * Shrinks images whose pixels encode their own position, so that comparing one colour tells which
 * texel was picked from each block.
 */
#include "game/ShrunkTileset.h"

#include <gtest/gtest.h>

namespace {

// Every pixel says where it is, so the one picked shows in the result.
sf::Image numbered(unsigned width, unsigned height)
{
    // A channel holds 0 to 255, so positions would repeat in larger images; the widest here is 67.
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y), 7, static_cast<sf::Uint8>(x + y)));
    return image;
}

struct Shrink {
    const char* what;
    sf::Vector2u size;
    int factor;
    sf::Vector2u expectedSize;
    sf::Vector2u pixel;
    sf::Vector2u pickedFrom;
};

class ShrunkTilesetShrink : public ::testing::TestWithParam<Shrink> {
};

TEST_P(ShrunkTilesetShrink, PicksTheTexelJustPastEachBlocksCentre)
{
    const Shrink& s = GetParam();
    const sf::Image full = numbered(s.size.x, s.size.y);
    const sf::Image shrunk = ShrunkTileset::shrink(full, s.factor);
    // The size has to be right before going on, as getPixel does not check its coordinates.
    ASSERT_EQ(shrunk.getSize(), s.expectedSize) << s.what;
    EXPECT_EQ(shrunk.getPixel(s.pixel.x, s.pixel.y), full.getPixel(s.pickedFrom.x, s.pickedFrom.y)) << s.what;
}

// The texel is the block's start plus half the factor: pixel 13 at factor 2 comes from 13 * 2 + 1
// = 27. Sizes round up, so 66 / 4 gives 17, and the last block is cut short: 16 * 4 + 2 = 66 is
// past the edge and becomes 65, while a width of 67 still has 66.
INSTANTIATE_TEST_SUITE_P(Shrinks, ShrunkTilesetShrink,
    ::testing::Values(Shrink{"half, the first pixel", {64, 32}, 2, {32, 16}, {0, 0}, {1, 1}},
        Shrink{"half, inside", {64, 32}, 2, {32, 16}, {13, 7}, {27, 15}},
        Shrink{"quarter, the first pixel", {64, 32}, 4, {16, 8}, {0, 0}, {2, 2}},
        Shrink{"quarter, the last pixel", {64, 32}, 4, {16, 8}, {15, 7}, {62, 30}},
        Shrink{"quarter, a partial block at the edge takes its last texel", {66, 33}, 4, {17, 9}, {16, 8}, {65, 32}},
        Shrink{"quarter, a wider partial block takes the one past its centre", {67, 32}, 4, {17, 8}, {16, 0}, {66, 2}},
        Shrink{"factor 1, unchanged", {5, 3}, 1, {5, 3}, {4, 2}, {4, 2}}));

TEST(ShrunkTilesetTest, AnEmptyTilesetStaysEmpty)
{
    // A default image is 0 x 0 and has no texel to pick.
    EXPECT_EQ(ShrunkTileset::shrink(sf::Image(), 4).getSize(), sf::Vector2u(0, 0));
}

}
