/*
 * Draws players into an off-screen image and checks how the picture is placed, turned, mirrored
 * and scaled. One suite reads the transform that draw leaves on the sprite; the other samples
 * pixels of the rendered image, with the picture taken through a real file and loadTexture. Facing
 * and spin are set directly on the player, so no level, input or update is involved.
 */
#include "objects/Player.h"

#include "objects/CanvasSupport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Input state, the picture's side length in pixels, and the sprite transform expected after
// drawing. Angles are in degrees here, unlike the radians of the collision box.
struct SpriteCase {
    std::string name;
    bool facingLeft;
    float spinAngle;
    unsigned pictureSize;
    float rotation;
    sf::Vector2f scale;
};

void PrintTo(const SpriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlayerSprite : public testing::TestWithParam<SpriteCase> {};

TEST_P(PlayerSprite, IsPlacedTurnedAndMirrored)
{
    const SpriteCase& c = GetParam();
    Player player(sf::Vector2f(40, 50));
    player.facingLeft = c.facingLeft;
    player.spinAngle = c.spinAngle;
    // The texture needs its image before the sprite receives it, because the sprite takes its
    // visible rectangle from the texture's size at that moment.
    ASSERT_TRUE(player.texture.loadFromImage(halvesImage(c.pictureSize)));
    player.sprite.setTexture(player.texture);

    // draw is what writes the transform to the sprite, so it must run before the checks. The
    // returned image isn't used.
    renderToImage([&](sf::RenderTarget* target) { player.draw(target); });

    const sf::Sprite& sprite = player.sprite;
    // The box at (40, 50) is 16 x 16, so its centre is (48, 58), and one pixel up gives (48, 57).
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(48, 57)) << "the box's centre, one pixel up";
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(8, 8));
    // SFML keeps rotations from 0 up to 360, so a spin of 10 mirrored to -10 reads back as 350.
    EXPECT_EQ(sprite.getRotation(), c.rotation);
    // The scale fits the picture to the 16 pixel box: 16 / 32 = 0.5 for the large one. Facing left
    // makes the horizontal factor negative.
    EXPECT_EQ(sprite.getScale(), c.scale);
    EXPECT_EQ(player.rotation, 0.f) << "the spin never turns the collision box";
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerSprite,
    testing::Values(SpriteCase{"FacingRight", false, 0, 16, 0, {1, 1}},
        SpriteCase{"FacingLeft", true, 0, 16, 0, {-1, 1}},
        SpriteCase{"SpinningRight", false, 10, 16, 10, {1, 1}},
        // A mirrored picture spins the other way.
        SpriteCase{"SpinningLeft", true, 10, 16, 350, {-1, 1}},
        SpriteCase{"AlmostRoundLeft", true, 350, 16, 10, {-1, 1}},
        SpriteCase{"LargePicture", false, 0, 32, 0, {0.5f, 0.5f}},
        SpriteCase{"LargePictureLeft", true, 0, 32, 0, {-0.5f, 0.5f}}),
    [](const testing::TestParamInfo<SpriteCase>& info) { return info.param.name; });

// The colours expected at the four corners of the drawn picture on screen, after any mirroring or
// turning.
struct CoverCase {
    std::string name;
    bool facingLeft;
    float spinAngle;
    sf::Color topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const CoverCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlayerPicture : public testing::TestWithParam<CoverCase> {};

// A 16 x 16 picture covers x from position.x to +16 and y from position.y - 1 to +15.
TEST_P(PlayerPicture, CoversTheBoxRaisedByOnePixel)
{
    const CoverCase& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(halvesImage(16).saveToFile(dir.file("player.png")));
    Player player(sf::Vector2f(40, 40));
    // Has to replace the constructor's file name before loadTexture reads it.
    player.textureFileName = dir.file("player.png");
    player.loadTexture();
    player.facingLeft = c.facingLeft;
    player.spinAngle = c.spinAngle;

    const sf::Image image = renderToImage([&](sf::RenderTarget* target) { player.draw(target); });

    // With the box at (40, 40) the picture fills columns 40 to 55 and rows 39 to 54. These four
    // pixels are its outermost corners, so a shift by one pixel in any direction uncovers at least
    // two of them.
    EXPECT_EQ(image.getPixel(40, 39), c.topLeft);
    EXPECT_EQ(image.getPixel(55, 39), c.topRight);
    EXPECT_EQ(image.getPixel(40, 54), c.bottomLeft);
    EXPECT_EQ(image.getPixel(55, 54), c.bottomRight);
    // Nothing outside, and no bounding-box outlines for the player.
    EXPECT_EQ(image.getPixel(39, 46), sf::Color::Black);
    // One pixel past the right edge; the next two lie just above and just below the picture.
    EXPECT_EQ(image.getPixel(56, 46), sf::Color::Black);
    EXPECT_EQ(image.getPixel(47, 38), sf::Color::Black);
    EXPECT_EQ(image.getPixel(47, 55), sf::Color::Black);
}

const sf::Color red = sf::Color::Red;
const sf::Color blue = sf::Color::Blue;

INSTANTIATE_TEST_SUITE_P(Player, PlayerPicture,
    testing::Values(CoverCase{"FacingRight", false, 0, red, blue, red, blue},
        CoverCase{"FacingLeft", true, 0, blue, red, blue, red},
        // A quarter turn clockwise about the picture's centre brings the left half to the top.
        CoverCase{"QuarterTurn", false, 90, red, red, blue, blue}),
    [](const testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

}
