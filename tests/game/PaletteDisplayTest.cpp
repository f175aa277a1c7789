#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const sf::Color sky(101, 156, 239);
const sf::Color chosen(255, 210, 70); // the palette's frames and the chosen kind
const sf::Color white(255, 255, 255);

sf::Event click(sf::Vector2i at, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event;
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton = sf::Event::MouseButtonEvent{button, at.x, at.y};
    return event;
}

// The pixel at the centre of a window rectangle.
sf::Vector2u centre(sf::FloatRect area)
{
    return sf::Vector2u(static_cast<unsigned>(area.left + area.width / 2), static_cast<unsigned>(area.top + area.height / 2));
}

// The game in its window on a 20 x 15 level with one crate at (19, 5), the
// flat tileset (5 x 5 tiles, so the palette shows it at scale 2 from (16, 16))
// and the game's own font.
class PaletteDisplayTest : public GameInWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameInWindow::SetUp());
        ASSERT_TRUE(makeTileset().saveToFile("tiles.png"));
        std::filesystem::copy_file(sourceDir() + "/assets/font.png", "font.png");
        writeFile("Test.txt", oneCrateLevel("Palette test", 19, 5));

        CaptureStdout(); // no player picture in the test folder
        game.loadContent();
        game.initialize();
        GetCapturedStdout();
        ASSERT_TRUE(game.font.loaded());
    }

    FakeInput input;
};

TEST_F(PaletteDisplayTest, ThePaletteShowsTheTilesetTheFrameTheKindsAndTheSizeOverTheLevel)
{
    handle(keyPress(sf::Keyboard::Tab));
    const Palette palette = game.palette();
    ASSERT_EQ(palette.scale(), 2.f);
    const sf::Image image = frame();

    for (int y = 0; y < flatTilesAcross; ++y)
        for (int x = 0; x < flatTilesAcross; ++x) {
            const sf::FloatRect area = palette.tileArea(x, y);
            EXPECT_TRUE(pixelIs(image, centre(area).x, centre(area).y, tileColor(x, y))) << "tile " << x << "," << y;
        }
    // The frame lies just outside the brush's picture, tile (4, 4) from (272, 272), and covers none of it.
    EXPECT_TRUE(pixelIs(image, 270, 300, chosen));
    EXPECT_TRUE(pixelIs(image, 271, 300, chosen));
    EXPECT_TRUE(pixelIs(image, 272, 300, tileColor(4, 4)));
    EXPECT_TRUE(pixelIs(image, 300, 336, chosen));
    EXPECT_TRUE(pixelIs(image, 300, 335, tileColor(4, 4)));

    // The list beside the tiles, from x 352: the "1" of the chosen "1 block"
    // (its top pixel is the glyph's third column), and the "l" of "level 20 x 15".
    EXPECT_TRUE(pixelIs(image, 352 + 2 * 2, 16, chosen));
    EXPECT_TRUE(pixelIs(image, 352 + 1 * 2, 16 + 5 * 24, white));

    // The level shows around the panel, and darkened through it.
    EXPECT_TRUE(cellIs(image, 19, 5, tileColor(4, 4)));
    EXPECT_TRUE(pixelIs(image, 600, 200, sky));
    EXPECT_LT(image.getPixel(344, 300).b, sky.b);

    // The status line says the palette is open: the "p" at (8, 456) at scale 2.
    EXPECT_TRUE(pixelIs(image, 8, 456 + 2 * 2, white));
}

TEST_F(PaletteDisplayTest, AClickOnATileMakesItTheBrushsPictureAndTheFrameFollows)
{
    handle(keyPress(sf::Keyboard::Tab));
    handle(keyPress(sf::Keyboard::Num3));
    const sf::FloatRect plank = game.palette().tileArea(2, 3);
    handle(click(sf::Vector2i(centre(plank))));
    EXPECT_EQ(game.editor.brush.tileX, 2);
    EXPECT_EQ(game.editor.brush.tileY, 3);
    EXPECT_EQ(game.editor.brush.kind, Brush::Kind::Decoration);

    // Clicks off the tiles, or with the other buttons, pick nothing.
    handle(click({600, 300}));
    handle(click({20, 420}));
    handle(click({20, 20}, sf::Mouse::Right));
    EXPECT_EQ(game.editor.brush.tileX, 2);
    EXPECT_EQ(game.editor.brush.tileY, 3);

    const sf::Image image = frame();
    EXPECT_TRUE(pixelIs(image, static_cast<unsigned>(plank.left) - 1, centre(plank).y, chosen));
    EXPECT_TRUE(pixelIs(image, static_cast<unsigned>(plank.left), centre(plank).y, tileColor(2, 3)));
    EXPECT_TRUE(pixelIs(image, 271, 300, tileColor(3, 4))); // where the frame was
    // "3 decoration" is the chosen kind now: its "3" starts the third line.
    EXPECT_TRUE(pixelIs(image, 352, 16 + 2 * 24, chosen));
    EXPECT_TRUE(pixelIs(image, 352 + 2 * 2, 16, white));

    // The click picked and painted nothing, though the button is still down.
    input.press(sf::Mouse::Left);
    input.moveMouse(sf::Vector2i(centre(plank)));
    CaptureStdout();
    game.update();
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(game.document.history().undoableSteps(), 0u);
}

TEST_F(PaletteDisplayTest, TheStatusLineShowsWithStepModeAndGoesAwayWithIt)
{
    const sf::Image before = frame();
    for (unsigned x = 0; x < 640; x += 5)
        ASSERT_TRUE(pixelIs(before, x, 470, sky));

    handle(keyPress(sf::Keyboard::Y));
    const sf::Image stepping = frame();
    EXPECT_TRUE(pixelIs(stepping, 8 + 1 * 2, 456 + 2 * 2, white)); // the "s" of "step mode"
    EXPECT_LT(stepping.getPixel(600, 470).b, sky.b);               // the strip reaches the right edge
    EXPECT_TRUE(pixelIs(stepping, 600, 447, sky));                 // and is 32 pixels high

    handle(keyPress(sf::Keyboard::Y));
    const sf::Image after = frame();
    for (unsigned y = 0; y < 480; ++y)
        for (unsigned x = 0; x < 640; ++x)
            ASSERT_TRUE(pixelIs(after, x, y, before.getPixel(x, y)));
}

TEST_F(PaletteDisplayTest, BackAtTheDefaultsTheFrameIsTheOneWithoutAnyOfThis)
{
    // Drawn without the font, the game draws only what it always drew.
    BitmapText font = game.font;
    game.font = BitmapText();
    const sf::Image plain = frame();
    game.font = font;

    handle(keyPress(sf::Keyboard::Tab));
    handle(click(sf::Vector2i(centre(game.palette().tileArea(1, 1)))));
    handle(keyPress(sf::Keyboard::Num2));
    frame();
    handle(click(sf::Vector2i(centre(game.palette().tileArea(4, 4)))));
    handle(keyPress(sf::Keyboard::Escape));
    handle(keyPress(sf::Keyboard::Y));
    frame();
    handle(keyPress(sf::Keyboard::Y));
    handle(keyPress(sf::Keyboard::Num1));
    ASSERT_TRUE(game.editor.brush.isDefault());

    const sf::Image image = frame();
    for (unsigned y = 0; y < 480; ++y)
        for (unsigned x = 0; x < 640; ++x)
            ASSERT_TRUE(pixelIs(image, x, y, plain.getPixel(x, y)));
}

TEST_F(PaletteDisplayTest, TheLegendShowsTheToolsAndMarksTheOnesSwitchedOn)
{
    handle(keyPress(sf::Keyboard::Tab));
    const sf::Vector2f fillLine = game.palette().lineOrigin(Palette::legendRow + 1);
    const sf::Vector2u firstPixel(static_cast<unsigned>(fillLine.x) + 2, static_cast<unsigned>(fillLine.y));
    // "G fill": the top of the G, white while the bucket is off.
    const sf::Image off = frame();
    EXPECT_TRUE(pixelIs(off, firstPixel.x, firstPixel.y, white));
    handle(keyPress(sf::Keyboard::G));
    const sf::Image on = frame();
    EXPECT_TRUE(pixelIs(on, firstPixel.x, firstPixel.y, chosen));
    // And framed, as a chosen kind is.
    EXPECT_TRUE(pixelIs(on, static_cast<unsigned>(fillLine.x) - 3, static_cast<unsigned>(fillLine.y) + 4, chosen));
    EXPECT_FALSE(pixelIs(off, static_cast<unsigned>(fillLine.x) - 3, static_cast<unsigned>(fillLine.y) + 4, chosen));
}

} // namespace
