/*
 * Draws GameObject into an off-screen target and checks either the pixels that come back or the
 * state of its sprite after drawing. writeQuarters puts a four-coloured picture on disk, loadedBox
 * loads it into an object, and Canvas renders that object and returns the image. The copy tests
 * look at ownership: an sf::Sprite holds only a pointer to its texture, so a copied object must
 * point its sprite at its own texture. Rendering needs an OpenGL context.
 */
#include "objects/GameObject.h"

#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

// A quarter turn in radians, which setRotation takes; the sprite reports its rotation in degrees.
constexpr float halfPi = 1.57079632679f;

// Each channel is fully on or off and none of the four is black, so a probed pixel can be compared
// exactly and told from the background.
const sf::Color red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
const sf::Color background(0, 0, 0);

// A picture with four differently coloured quarters, so any flip, turn or
// offset of the drawing lands a wrong colour on a probed pixel.
std::string writeQuarters(const TempDir& dir, unsigned width, unsigned height)
{
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // The middle column and row belong to the right and bottom halves: in a picture 16
            // wide, columns 0 to 7 are left and 8 to 15 right. Red is top left, green top right,
            // blue bottom left and yellow bottom right.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            image.setPixel(x, y, bottom ? (right ? yellow : blue) : (right ? green : red));
        }
    // The size is in the name, so pictures of different sizes can share one folder. PNG is
    // lossless, so the colours load back unchanged.
    const std::string path = dir.file("quarters" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    EXPECT_TRUE(image.saveToFile(path));
    return path;
}

// One target serves several renders, so each render clears it first and returns a separate image
// that later drawing cannot change.
class Canvas {
public:
    Canvas() { EXPECT_TRUE(target.create(64, 64)); }

    sf::Image render(GameObject& object)
    {
        target.clear(background);
        object.draw(&target);
        // A render texture shows what was drawn only after display, so this must come before the
        // pixels are read.
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
};

GameObject loadedBox(const std::string& picture, sf::Vector2f size, sf::Vector2f position)
{
    GameObject object("Box", size, position, {0, 0}, picture);
    object.loadTexture();
    return object;
}

TEST(GameObjectDraw, PlacesAndTurnsTheSpriteAtTheTopLeftCorner)
{
    TempDir dir;
    GameObject object("Box", {16, 8}, {30, 20}, {8, 4}, writeQuarters(dir, 16, 16));
    object.loadTexture();
    object.setRotation(-halfPi);
    Canvas canvas;
    // The image is not needed; the render is here so that the sprite is checked in the state it
    // was drawn in.
    canvas.render(object);

    const sf::Vector2f topLeft = object.getTopLeft();
    EXPECT_EQ(topLeft, object.getSprite()->getPosition());
    // SFML keeps a sprite's rotation from 0 up to 360 degrees, so a turn of -90 reads back as 270.
    EXPECT_FLOAT_EQ(270.f, object.getSprite()->getRotation());
    // With its origin at zero the sprite turns about its top-left corner. An origin at the centre
    // would need a different position for the same box.
    EXPECT_EQ(sf::Vector2f(0, 0), object.getSprite()->getOrigin());
}

// The expected scale is the box size divided by the picture size, on each axis by itself: a 16 x
// 16 picture on a 48 x 8 box gives 3 and 0.5.
struct ScaleCase {
    unsigned textureWidth, textureHeight;
    sf::Vector2f size;
    sf::Vector2f scale;
};

TEST(GameObjectDraw, StretchesThePictureOverTheBox)
{
    const ScaleCase cases[] = {
        {32, 32, {16, 16}, {0.5f, 0.5f}},
        {16, 16, {16, 16}, {1, 1}},
        {32, 16, {16, 16}, {0.5f, 1}},
        {16, 16, {48, 8}, {3, 0.5f}},
    };
    TempDir dir;
    Canvas canvas;
    for (const ScaleCase& c : cases) {
        GameObject object = loadedBox(writeQuarters(dir, c.textureWidth, c.textureHeight), c.size, {0, 0});
        canvas.render(object);
        // The expected scales are exactly representable as floats, so they can be compared without
        // a tolerance.
        EXPECT_EQ(c.scale, object.getSprite()->getScale()) << c.textureWidth << "x" << c.textureHeight;
    }
}

TEST(GameObjectDraw, PictureCoversExactlyTheBox)
{
    TempDir dir;
    GameObject object = loadedBox(writeQuarters(dir, 32, 32), {16, 16}, {10, 20});
    Canvas canvas;
    const sf::Image pixels = canvas.render(object);

    // The box covers x 10 to 25 and y 20 to 35. These four probes are its corner pixels and the
    // next four lie one pixel outside an edge, so a shift or a wrong size of a single pixel is
    // caught.
    EXPECT_EQ(red, pixels.getPixel(10, 20));
    EXPECT_EQ(green, pixels.getPixel(25, 20));
    EXPECT_EQ(blue, pixels.getPixel(10, 35));
    EXPECT_EQ(yellow, pixels.getPixel(25, 35));
    EXPECT_EQ(background, pixels.getPixel(9, 20));
    EXPECT_EQ(background, pixels.getPixel(26, 20));
    EXPECT_EQ(background, pixels.getPixel(10, 19));
    EXPECT_EQ(background, pixels.getPixel(10, 36));
}

TEST(GameObjectDraw, TurnedPictureFollowsTheTurnedBox)
{
    // A clockwise quarter turn about the top-left corner at (40, 10): the box
    // (16 x 8) then covers x 32..40 and y 10..26, its top edge running down.
    TempDir dir;
    GameObject object = loadedBox(writeQuarters(dir, 32, 32), {16, 8}, {40, 10});
    object.setRotation(halfPi);
    Canvas canvas;
    const sf::Image pixels = canvas.render(object);

    // With y pointing down, this turn takes local (x, y) to (40 - y, 10 + x), so local (14, 1)
    // lands at (39, 24). The probes stay a little inside each quarter, away from edges that
    // rounding could move.
    EXPECT_EQ(red, pixels.getPixel(38, 11));    // near local (1, 1)
    EXPECT_EQ(green, pixels.getPixel(38, 24));  // near local (14, 1)
    EXPECT_EQ(blue, pixels.getPixel(33, 11));   // near local (1, 6)
    EXPECT_EQ(yellow, pixels.getPixel(33, 24)); // near local (14, 6)
    EXPECT_EQ(background, pixels.getPixel(41, 15));
    EXPECT_EQ(background, pixels.getPixel(30, 15));
    EXPECT_EQ(background, pixels.getPixel(36, 27));
}

TEST(GameObjectDraw, NothingIsDrawnWithoutAPicture)
{
    GameObject object("Box", {16, 16}, {10, 10}, {0, 0}, "");
    object.loadTexture();
    Canvas canvas;
    const sf::Image pixels = canvas.render(object);
    // The probe lies inside the box, which spans 10 to 25 on both axes, so anything drawn for the
    // object would show here.
    EXPECT_EQ(background, pixels.getPixel(15, 15));
}

TEST(GameObjectDraw, FailedReloadKeepsThePreviousPicture)
{
    TempDir dir;
    GameObject object = loadedBox(writeQuarters(dir, 16, 16), {16, 16}, {0, 0});
    // No file of this name was written, so the load must fail while the object still holds its
    // earlier picture.
    object.textureFileName = dir.file("gone.png");
    testing::internal::CaptureStdout();
    object.loadTexture();
    // SFML writes its own complaint to standard error by default, so only the object's message is
    // captured. It has no line end.
    EXPECT_EQ("Could not load file: '" + dir.file("gone.png") + "'.", testing::internal::GetCapturedStdout());

    Canvas canvas;
    EXPECT_EQ(red, canvas.render(object).getPixel(2, 2));
}

// Scribbles over an object's picture: a copy still bound to it would show this.
void spoil(GameObject& object)
{
    // An update needs an image no larger than the texture, so spoil is only for pictures of at
    // least 32 x 32.
    sf::Image white;
    white.create(32, 32, sf::Color::White);
    object.getTexture()->update(white);
}

TEST(GameObjectCopy, CopyDrawsWithItsOwnTextureAfterTheSourceIsGone)
{
    TempDir dir;
    const std::string picture = writeQuarters(dir, 32, 32);

    GameObject assigned;
    {
        GameObject source = loadedBox(picture, {16, 16}, {10, 20});
        assigned = source;
        // The source is painted white before it goes. The memory of a destroyed texture might
        // still show the old picture and hide a sprite bound to the wrong one.
        spoil(source);
    }
    // Returned as a temporary, the copy is made straight in place, once,
    // and the source is gone when the lambda returns.
    GameObject constructed = [&] {
        // A const source can only be copied, never moved from, so the line below runs the copy
        // constructor.
        const GameObject source = loadedBox(picture, {16, 16}, {10, 20});
        return GameObject(source);
    }();

    Canvas canvas;
    for (GameObject* copy : {&assigned, &constructed}) {
        // Compares addresses: the sprite must point at the texture inside the same object.
        EXPECT_EQ(copy->getTexture(), copy->getSprite()->getTexture());
        const sf::Image pixels = canvas.render(*copy);
        // The box starts at (10, 20) and its quarters are 8 pixels wide, so (12, 22) is in the red
        // one and (23, 33) in the yellow one.
        EXPECT_EQ(red, pixels.getPixel(12, 22));
        EXPECT_EQ(yellow, pixels.getPixel(23, 33));
    }
}

TEST(GameObjectCopy, AssigningAnUnloadedObjectDropsThePicture)
{
    // The copy's texture becomes empty; a sprite still bound to it would draw
    // an untextured white square.
    TempDir dir;
    GameObject object = loadedBox(writeQuarters(dir, 32, 32), {16, 16}, {10, 20});
    // loadTexture was never called on this temporary. It has the same place and size as the old
    // object, so the probe at (15, 25) still falls inside the box.
    object = GameObject("Box", {16, 16}, {10, 20}, {0, 0}, "");
    Canvas canvas;
    EXPECT_EQ(background, canvas.render(object).getPixel(15, 25));
}

} // namespace
