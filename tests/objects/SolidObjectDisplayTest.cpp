/*
 * Draws a SolidObject into an image and compares single pixels with the expected colors. A
 * parameterized test tells the outline at the current position from the one at position plus
 * velocity, and a second test checks that the sprite ends up on top of the moved outline. Both set
 * velocity and blockedDown by hand, so no level or movement is involved.
 */
#include "objects/SolidObject.h"

#include "objects/CanvasSupport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

// The outline is one pixel wide, just outside the box: for a 16 x 16 box at (x, y)
// the columns x - 1 and x + 16 and the rows y - 1 and y + 16.
void expectOutline(const sf::Image& image, int x, int y, sf::Color color)
{
    const int middle = 8;
    EXPECT_EQ(image.getPixel(x - 1, y + middle), color) << "left side of the box at " << x << "," << y;
    EXPECT_EQ(image.getPixel(x + 16, y + middle), color) << "right side of the box at " << x << "," << y;
    EXPECT_EQ(image.getPixel(x + middle, y - 1), color) << "top side of the box at " << x << "," << y;
    EXPECT_EQ(image.getPixel(x + middle, y + 16), color) << "bottom side of the box at " << x << "," << y;
    EXPECT_EQ(image.getPixel(x + middle, y + middle), sf::Color::Black) << "not filled";
}

class OutlineColor : public testing::TestWithParam<bool> {};

TEST_P(OutlineColor, RedBoxAndTheMovedBoxGreenOnlyWhileStanding)
{
    const bool standing = GetParam();
    SolidObject box("Box", {16, 16}, {0, 0}, {20, 20}, {0, 0}, "");
    // A shift of 40 keeps the two outlines apart: the first spans columns 19 to 36, the second 59
    // to 76.
    box.velocity = {40, 0};
    box.blockedDown = standing;

    const sf::Image image = renderToImage([&](sf::RenderTarget* target) { box.draw(target); });

    expectOutline(image, 20, 20, sf::Color::Red);
    expectOutline(image, 60, 20, standing ? sf::Color::Green : sf::Color::Red);
    EXPECT_EQ(box.position, sf::Vector2f(20, 20)) << "the look ahead is undone";
}

INSTANTIATE_TEST_SUITE_P(SolidObject, OutlineColor, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Standing" : "InTheAir"; });

TEST(SolidObjectDisplay, PictureIsDrawnOverTheOutlines)
{
    SolidObject box("Box", {16, 16}, {0, 0}, {20, 20}, {0, 0}, "");
    ASSERT_TRUE(box.texture.loadFromImage(halvesImage(16)));
    box.sprite.setTexture(box.texture);
    box.velocity = {4, 0};
    box.blockedDown = true;

    const sf::Image image = renderToImage([&](sf::RenderTarget* target) { box.draw(target); });

    // The moved box's left side (x 23) runs through the picture, which covers it.
    EXPECT_EQ(image.getPixel(23, 28), sf::Color::Red);
    // The moved box starts at x 24, so its right line is at 24 + 16 = 40, past the picture's last
    // column 35.
    EXPECT_EQ(image.getPixel(40, 28), sf::Color::Green) << "its right side sticks out of the picture";
    // Column 19 is the unmoved box's own left line, just outside the picture.
    EXPECT_EQ(image.getPixel(19, 28), sf::Color::Red);
}

}
