#include "game/OverviewPicture.h"

#include "editor/LevelDocument.h"
#include "editor/Brush.h"
#include "editor/Paint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const sf::Color sky(101, 156, 239);

// A tileset of two pictures: (1, 0) all red, (2, 0) half opaque blue over
// its left half and clear on its right.
sf::Image twoPictures()
{
    sf::Image tileset;
    tileset.create(96, 32, sf::Color::Transparent);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x) {
            tileset.setPixel(32 + x, y, sf::Color(200, 0, 0));
            if (x < 16)
                tileset.setPixel(64 + x, y, sf::Color(0, 0, 255, 128));
        }
    return tileset;
}

TEST(TileColours, APictureIsTheMeanOfItsPixelsOverTheSky)
{
    const TileColours colours(twoPictures(), sky);
    EXPECT_EQ(colours.of(1, 0), sf::Color(200, 0, 0));
    // Half the pixels clear (the sky), half the blue at half over the sky.
    const auto half = [](int top, int below) { return (top * 128 + below * 127 + 127) / 255; };
    const auto mean = [&](int top, int below) { return static_cast<sf::Uint8>((half(top, below) + below + 1) / 2); };
    EXPECT_EQ(colours.of(2, 0), sf::Color(mean(0, 101), mean(0, 156), mean(255, 239)));
    for (const sf::Vector2i none : {sf::Vector2i(0, 0), sf::Vector2i(3, 0), sf::Vector2i(1, 1), sf::Vector2i(-1, 0)}) {
        EXPECT_EQ(colours.of(none.x, none.y), sky) << none.x << "," << none.y;
    }
}

// The picture a pixel a cell, and shrunk: a pixel the mean of its cells, the
// last row and column of fewer; mended where the document says cells changed.
TEST(OverviewPicture, APixelIsItsCellsColourAndMendsWhereTheDocumentChangesThem)
{
    std::ostringstream out;
    Level level;
    LevelDocument document(level, out);
    Level made;
    made.newLevel(5, 3);
    made.setBlock(0, 0, LevelBlock("Red", 1, 0, true, false));
    made.setBlock(1, 0, LevelBlock("Red", 1, 0, true, false));
    made.setBlock(4, 2, LevelBlock("Red", 1, 0, true, false));
    document.replace(made);
    OverviewPicture overview(sky);
    document.addListener(overview);
    const sf::Image tileset = twoPictures();
    const sf::Color red(200, 0, 0);

    const sf::Image* pixels = overview.pixels(level, tileset, 1);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->getSize(), sf::Vector2u(5, 3));
    EXPECT_EQ(pixels->getPixel(0, 0), red);
    EXPECT_EQ(pixels->getPixel(2, 0), sky);
    EXPECT_EQ(pixels->getPixel(4, 2), red);

    const sf::Image* halves = overview.pixels(level, tileset, 2);
    ASSERT_TRUE(halves);
    ASSERT_EQ(halves->getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(halves->getPixel(0, 0), sf::Color((200 * 2 + 101 * 2 + 2) / 4, (156 * 2 + 2) / 4, (239 * 2 + 2) / 4));
    EXPECT_EQ(halves->getPixel(2, 1), red) << "the corner pixel holds the corner cell alone";
    EXPECT_EQ(halves->getPixel(1, 1), sky);

    // A paint through the document: both pictures mend the cell's pixel.
    Brush brush;
    brush.tileX = 1;
    brush.tileY = 0;
    const CellClip cells = brush.clip();
    document.paint(Paint::stroke(cells, brush.kindRow(), {2, 2}));
    document.endStroke();
    EXPECT_EQ(overview.pixels(level, tileset, 1)->getPixel(2, 2), red);
    // The level's last row is 2: that pixel holds two cells, the red one and one of sky.
    EXPECT_EQ(overview.pixels(level, tileset, 2)->getPixel(1, 1), sf::Color((200 + 101 + 1) / 2, (156 + 1) / 2, (239 + 1) / 2));
    // An undo, as any other change, is told too.
    document.undo();
    EXPECT_EQ(overview.pixels(level, tileset, 1)->getPixel(2, 2), sky);

    // Another size: the picture is made again for it.
    document.resize(1, 0, false);
    EXPECT_EQ(overview.pixels(level, tileset, 1)->getSize(), sf::Vector2u(6, 3));
    Level none;
    document.replace(none);
    EXPECT_EQ(overview.pixels(level, tileset, 1), nullptr);
}

} // namespace
