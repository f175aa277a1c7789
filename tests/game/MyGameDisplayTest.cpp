/*
 * Draws levels into an off-screen texture, and one whole frame into a real window, then reads the
 * pixels back and compares them with the tileset's colours. The drawLevel tests share one path:
 * SetUp loads the tileset and creates the target, the test fills game.level, and drawn() renders
 * it to an image. The frame test goes through loadContent, initialize, update and draw instead, so
 * it covers the sky and the sliding tile too.
 */
#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "support/PixelChecks.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// Differs from the sky, so a pixel that still has this colour after drawLevel was painted by
// nothing.
const sf::Color background(255, 0, 255);
const sf::Color sky(101, 156, 239);

class DrawLevelTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        ASSERT_TRUE(game.tileset.loadFromImage(makeTileset()));
        // Set after the load because the sprite takes its rectangle from the texture's size at
        // this moment.
        game.tileSprite = sf::Sprite(game.tileset);
        ASSERT_TRUE(target.create(640, 480));
    }

    sf::Image drawn(int tileSize = 32, sf::Vector2f offset = {0, 0}, float scale = 1)
    {
        target.clear(background);
        game.drawLevel(target, tileSize, offset, scale);
        // SFML needs display() before the texture is read; without it the copied image need not
        // show what was drawn.
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
};

TEST_F(DrawLevelTest, OnlyPicture00IsBlankWhateverTheFlags)
{
    Level& level = game.level;
    level.newLevel(5, 2);
    level.setBlock(1, 0, LevelBlock("Boundery", 0, 0, true, false));
    level.setBlock(2, 0, LevelBlock("Ledge", 0, 0, false, true));
    level.setBlock(3, 0, LevelBlock("Both", 0, 0, true, true));
    level.setBlock(4, 0, LevelBlock("Column", 0, 3, false, false));
    level.setBlock(0, 1, LevelBlock("Row", 3, 0, false, false));
    level.setBlock(1, 1, LevelBlock("Block", 4, 4, true, false));

    const sf::Image image = drawn();

    // Column 0 is as newLevel left it; columns 1 to 3 have picture (0, 0) with differing flags.
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(cellIs(image, x, 0, background));
    // This picture and the next have one zero coordinate each, so a blank test that looked at only
    // one of the two would fail here.
    EXPECT_TRUE(cellIs(image, 4, 0, tileColor(0, 3)));
    EXPECT_TRUE(cellIs(image, 0, 1, tileColor(3, 0)));
    EXPECT_TRUE(cellIs(image, 1, 1, tileColor(4, 4)));
    EXPECT_TRUE(cellIs(image, 2, 1, background));
}

TEST_F(DrawLevelTest, A20By15LevelFillsTheWindowCellByCell)
{
    Level& level = game.level;
    level.newLevel(20, 15);
    // The tile column runs from 1 to 4, so no cell gets the blank picture (0, 0), and it differs
    // between neighbouring cells, so a shift by one cell shows. Cell (19, 14) gives 1 + 33 % 4 = 2
    // and 266 % 5 = 1.
    auto tileOf = [](int x, int y) { return sf::Vector2i(1 + (x + y) % 4, (x * y) % 5); };
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            level.setBlock(x, y, LevelBlock("Tile", tileOf(x, y).x, tileOf(x, y).y, false, false));

    const sf::Image image = drawn();

    for (unsigned y = 0; y < 480; ++y)
        for (unsigned x = 0; x < 640; ++x) {
            const sf::Vector2i tile = tileOf(static_cast<int>(x / 32), static_cast<int>(y / 32));
            ASSERT_TRUE(pixelIs(image, x, y, tileColor(tile.x, tile.y)));
        }
}

TEST_F(DrawLevelTest, AnEmptyGridDrawsNothing)
{
    setUpLevel(game, [&](Level& level) { level.newLevel(0, 0); });

    const sf::Image image = drawn();

    // Steps of 7 share no factor with 32, so the samples fall at varying places within the cells.
    for (unsigned y = 0; y < 480; y += 7)
        for (unsigned x = 0; x < 640; x += 7)
            ASSERT_TRUE(pixelIs(image, x, y, background));
}

TEST_F(DrawLevelTest, OffsetAndScaleMoveAndStretchEveryTile)
{
    setUpLevel(game, [&](Level& level) {
        level.newLevel(2, 1);
        level.setBlock(1, 0, LevelBlock("Tile", 1, 2, false, false));
    });

    // Cell (1, 0) at scale 2 covers 64 x 64 pixels from (10 + 64, 20).
    const sf::Image image = drawn(32, {10, 20}, 2);

    // The tile's first and last pixels, 74 + 63 = 137 and 20 + 63 = 83; the four checks after them
    // lie one pixel outside each edge.
    EXPECT_TRUE(pixelIs(image, 74, 20, tileColor(1, 2)));
    EXPECT_TRUE(pixelIs(image, 137, 83, tileColor(1, 2)));
    EXPECT_TRUE(pixelIs(image, 73, 50, background));
    EXPECT_TRUE(pixelIs(image, 138, 50, background));
    EXPECT_TRUE(pixelIs(image, 100, 19, background));
    EXPECT_TRUE(pixelIs(image, 100, 84, background));
}

// --- a frame in the real window -------------------------------------------

class MyGameFrameTest : public GameInTempDir {
protected:
    FakeInput input; // keeps the real cursor, wherever it is, out of the editor
};

TEST_F(MyGameFrameTest, AFrameShowsSkyLevelAndTheSlidingTile)
{
    ASSERT_TRUE(makeTileset().saveToFile("tiles.png"));
    writeFile("Test.txt", oneCrateLevel("Frame test", 5, 5));

    game.window.create(sf::VideoMode(640, 480, 32), "Quillhop", sf::Style::Close);
    ASSERT_TRUE(game.window.isOpen());
    CaptureStdout(); // no player picture in the test folder
    game.loadContent();
    game.initialize();
    for (int update = 0; update < 100; ++update)
        game.update();
    GetCapturedStdout();
    // The pixel checks on the sliding tile below count on this exact position.
    ASSERT_EQ(game.scrollX, 100.f);

    game.draw();
    const sf::Image frame = windowContents(game.window);

    // Stops here on another size, as the checks below reach the last pixel, (639, 479).
    ASSERT_EQ(frame.getSize(), sf::Vector2u(640, 480));
    EXPECT_TRUE(pixelIs(frame, 400, 300, sky));
    EXPECT_TRUE(pixelIs(frame, 639, 479, sky));
    EXPECT_TRUE(cellIs(frame, 5, 5, tileColor(4, 4)));
    // The sliding tile is tileset tile (2, 0), drawn from x = scrollX along the top edge.
    EXPECT_TRUE(pixelIs(frame, 100, 0, tileColor(2, 0)));
    // The tile's last pixel: 100 + 31 across and 31 down.
    EXPECT_TRUE(pixelIs(frame, 131, 31, tileColor(2, 0)));
    EXPECT_TRUE(pixelIs(frame, 99, 0, sky));
    EXPECT_TRUE(pixelIs(frame, 132, 0, sky));
    EXPECT_TRUE(pixelIs(frame, 100, 32, sky));
    game.window.close();
}

} // namespace
