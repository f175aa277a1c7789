/*
 * Checks the plain game object: its corners, centre and bounds under rotation, its constructors,
 * movement by velocity, texture loading and copying. A table of hand-worked boxes drives the
 * rotated geometry within a small tolerance, while the unrotated box is compared bit for bit. The
 * remaining tests build an object, call one or two methods and read the state back. None of them
 * loads an image successfully, so they watch the sprite's texture pointer and the texture's size
 * to see that nothing was loaded.
 */
#include "objects/GameObject.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <string>

namespace {

// A quarter turn in radians, the unit setRotation takes. As a float it is slightly off the true
// value, so cos gives a tiny number instead of 0.
constexpr float halfPi = 1.57079632679f;

// One box with its expected geometry. The first five values are the input and the rest is what the
// object must report, in world coordinates.
struct Geometry {
    // Serves as the failure text and as the test name, so it has to be unique in the table and
    // made of letters, digits or underscores.
    const char* label;
    sf::Vector2f position;
    sf::Vector2f origin;
    sf::Vector2f size;
    float rotation;
    // Named after the corners of the unturned box, not after where they end up. After a quarter
    // turn about the top left, local (16, 0) becomes (0, 16), so topRight lies at (100, 116),
    // straight below topLeft.
    sf::Vector2f topLeft, topRight, bottomLeft, bottomRight, center;
    // The upright rectangle around the turned corners. A 16 x 8 box after a quarter turn has
    // bounds 8 wide and 16 high.
    sf::FloatRect bounds;
};

// Unrotated rectangles take the exact path; rotated ones are only as good as
// cos/sin rounded to float, hence the tolerance below.
const Geometry geometryCases[] = {
    {"unrotated", {100, 100}, {0, 0}, {16, 16}, 0, {100, 100}, {116, 100}, {100, 116}, {116, 116}, {108, 108},
        {100, 100, 16, 16}},
    {"unrotatedAboutCentre", {100, 100}, {8, 8}, {16, 16}, 0, {92, 92}, {108, 92}, {92, 108}, {108, 108},
        {100, 100}, {92, 92, 16, 16}},
    {"quarterTurnAboutTopLeft", {100, 100}, {0, 0}, {16, 8}, halfPi, {100, 100}, {100, 116}, {92, 100},
        {92, 116}, {96, 108}, {92, 100, 8, 16}},
    // The pivot stays put: local point (8, 4) is at (100, 100) after the turn.
    {"quarterTurnAboutInnerPivot", {100, 100}, {8, 4}, {16, 8}, halfPi, {104, 92}, {104, 108}, {96, 92},
        {96, 108}, {100, 100}, {96, 92, 8, 16}},
    {"quarterTurnBack", {100, 100}, {0, 0}, {16, 8}, -halfPi, {100, 100}, {100, 84}, {108, 100}, {108, 84},
        {104, 92}, {100, 84, 8, 16}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Geometry. Without it a failing case would be printed as raw bytes.
void PrintTo(const Geometry& geometry, std::ostream* out)
{
    *out << geometry.label;
}

class GameObjectGeometry : public testing::TestWithParam<Geometry> {};

// Checks both axes with a shared tolerance. The label matters because failures are reported at the
// lines in here, which are the same for every caller.
void expectNear(sf::Vector2f expected, sf::Vector2f actual, const char* what)
{
    // Floats near 100 are about 0.000008 apart, so this leaves room for several rounding steps and
    // still catches a real offset.
    constexpr float tolerance = 1e-4f;
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
}

TEST_P(GameObjectGeometry, CornersCentreAndBounds)
{
    const Geometry& c = GetParam();
    // The constructor takes the size before the position. Both are vectors, so swapping them would
    // still compile.
    GameObject object("Box", c.size, c.position, c.origin, "");
    object.setRotation(c.rotation);

    expectNear(c.topLeft, object.getTopLeft(), "top left");
    expectNear(c.topRight, object.getTopRight(), "top right");
    expectNear(c.bottomLeft, object.getBottomLeft(), "bottom left");
    expectNear(c.bottomRight, object.getBottomRight(), "bottom right");
    expectNear(c.center, object.getCenter(), "centre");
    const sf::FloatRect bounds = object.getBounds();
    // The rectangle is split into corner and size so that both halves can go through the same
    // tolerant comparison.
    expectNear({c.bounds.left, c.bounds.top}, {bounds.left, bounds.top}, "bounds corner");
    expectNear({c.bounds.width, c.bounds.height}, {bounds.width, bounds.height}, "bounds size");
}

INSTANTIATE_TEST_SUITE_P(Examples, GameObjectGeometry, testing::ValuesIn(geometryCases),
    [](const testing::TestParamInfo<Geometry>& info) { return std::string(info.param.label); });

TEST(GameObject, UnrotatedGeometryIsExact)
{
    // Collision compares edges for equality, so the unrotated box must not
    // pick up any rounding from a trigonometric path.
    GameObject object("Box", {16, 16}, {100.3f, 57.7f}, {2.1f, 0.9f}, "");
    // The values have no exact float form, so the expectation must do the same operations in the
    // same order as the object: position minus origin first, then the size added. Another grouping
    // could differ in the last bit and fail the exact comparison.
    const sf::Vector2f topLeft = sf::Vector2f(100.3f, 57.7f) - sf::Vector2f(2.1f, 0.9f);
    EXPECT_EQ(topLeft, object.getTopLeft());
    EXPECT_EQ(topLeft + sf::Vector2f(16, 16), object.getBottomRight());
    EXPECT_EQ(topLeft + sf::Vector2f(8, 8), object.getCenter());
    EXPECT_EQ(sf::FloatRect(topLeft.x, topLeft.y, 16, 16), object.getBounds());
}

TEST(GameObject, BoundsEncloseADiagonalSquare)
{
    // At 45 degrees every corner is extreme on one axis only: a mix-up of
    // min and max or of the axes shows here.
    GameObject object("Box", {16, 16}, {50, 50}, {8, 8}, "");
    object.setRotation(halfPi / 2);
    // From the centre of a 16 x 16 square to a corner is 8 times the root of 2, about 11.31. The
    // bounds therefore start near 38.69 and are about 22.63 wide.
    const float halfDiagonal = 8 * 1.41421356f;
    const sf::FloatRect bounds = object.getBounds();
    EXPECT_NEAR(50 - halfDiagonal, bounds.left, 1e-4f);
    EXPECT_NEAR(50 - halfDiagonal, bounds.top, 1e-4f);
    EXPECT_NEAR(2 * halfDiagonal, bounds.width, 1e-4f);
    EXPECT_NEAR(2 * halfDiagonal, bounds.height, 1e-4f);
    expectNear({50, 50}, object.getCenter(), "centre");
    // Clockwise on screen: the top-left corner swings up above the pivot.
    expectNear({50, 50 - halfDiagonal}, object.getTopLeft(), "top left");
}

TEST(GameObject, DefaultConstructionIsAnEmptyActiveObject)
{
    GameObject object;
    EXPECT_EQ("", object.getName());
    EXPECT_EQ("", object.textureFileName);
    EXPECT_EQ(sf::Vector2f(0, 0), object.getPosition());
    EXPECT_EQ(sf::Vector2f(0, 0), object.getVelocity());
    EXPECT_EQ(sf::Vector2f(0, 0), object.getSize());
    EXPECT_EQ(sf::Vector2f(0, 0), object.getOrigin());
    EXPECT_EQ(0.f, object.rotation);
    EXPECT_TRUE(object.isActive());
    // The pointer is dereferenced, so getTexture has to return a texture even when nothing was
    // loaded; it is then 0 x 0 and the sprite has none attached.
    EXPECT_EQ(sf::Vector2u(0, 0), object.getTexture()->getSize());
    EXPECT_EQ(nullptr, object.getSprite()->getTexture());
}

TEST(GameObject, ValueConstructorStoresEachArgumentAndLoadsNothing)
{
    // An image that exists: the constructor must still leave it unloaded.
    const std::string picture = sourceDir() + "/assets/player.png";
    // Width and height, x and y, and the three vectors all differ, so a swapped argument or axis
    // shows up.
    GameObject object("Crate", {16, 8}, {100, 50}, {3, 2}, picture);
    EXPECT_EQ("Crate", object.getName());
    EXPECT_EQ(sf::Vector2f(16, 8), object.getSize());
    EXPECT_EQ(sf::Vector2f(100, 50), object.getPosition());
    EXPECT_EQ(sf::Vector2f(3, 2), object.getOrigin());
    EXPECT_EQ(picture, object.textureFileName);
    EXPECT_EQ(sf::Vector2f(0, 0), object.getVelocity());
    EXPECT_EQ(0.f, object.rotation);
    EXPECT_TRUE(object.isActive());
    EXPECT_EQ(sf::Vector2u(0, 0), object.getTexture()->getSize());
    EXPECT_EQ(nullptr, object.getSprite()->getTexture());
}

TEST(GameObject, DeactivateClearsActive)
{
    GameObject object;
    object.deactivate();
    EXPECT_FALSE(object.isActive());
}

TEST(GameObject, ApplyVelocityMovesByOneStep)
{
    GameObject object("Box", {16, 16}, {10, 20}, {0, 0}, "");
    object.setVelocity({1.5f, -2});
    object.applyVelocity();
    object.applyVelocity();
    // Two steps of (1.5, -2) from (10, 20) give (13, 16). These values are exact in float, so
    // plain equality works.
    EXPECT_EQ(sf::Vector2f(13, 16), object.getPosition());
    EXPECT_EQ(sf::Vector2f(1.5f, -2), object.getVelocity());
}

TEST(GameObject, EmptyTextureFileNameLoadsNothingAndSaysNothing)
{
    GameObject object("Box", {16, 16}, {0, 0}, {0, 0}, "");
    // Capturing has to start before the load, or a message would go to the real output and be
    // missed.
    testing::internal::CaptureStdout();
    object.loadTexture();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, object.getSprite()->getTexture());
}

TEST(GameObject, MissingImageIsReportedWithoutALineEnd)
{
    // The image fails to open before any texture is made, so no display is needed.
    TempDir dir;
    const std::string missing = dir.file("nowhere.png");
    GameObject object("Box", {16, 16}, {0, 0}, {0, 0}, missing);
    testing::internal::CaptureStdout();
    object.loadTexture();
    // Printed straight after the message, so a line end added by loadTexture would show up between
    // the two.
    std::cout << "next";
    EXPECT_EQ("Could not load file: '" + missing + "'.next", testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, object.getSprite()->getTexture());
    EXPECT_EQ(sf::Vector2u(0, 0), object.getTexture()->getSize());
}

TEST(GameObject, CopiesOfAnUnloadedObjectHaveNoPicture)
{
    // Nothing here calls loadTexture, so the file name is only text to be copied.
    GameObject source("Box", {16, 8}, {4, 5}, {1, 2}, "box.png");
    source.setVelocity({3, 4});
    source.setRotation(0.25f);
    source.deactivate();

    GameObject assigned;
    // Starts from a default object, so a field that assignment forgets keeps its default and
    // differs from the source.
    assigned = source;
    const GameObject constructed(source);
    const GameObject* const copies[] = {&assigned, &constructed};
    // Assignment and copy construction are separate code paths, so both results face the same
    // checks.
    for (const GameObject* copy : copies) {
        EXPECT_EQ("Box", copy->getName());
        EXPECT_EQ(sf::Vector2f(16, 8), copy->getSize());
        EXPECT_EQ(sf::Vector2f(4, 5), copy->getPosition());
        EXPECT_EQ(sf::Vector2f(1, 2), copy->getOrigin());
        EXPECT_EQ(sf::Vector2f(3, 4), copy->getVelocity());
        EXPECT_EQ(0.25f, copy->rotation);
        EXPECT_FALSE(copy->isActive());
        EXPECT_EQ("box.png", copy->textureFileName);
        EXPECT_EQ(nullptr, copy->sprite.getTexture());
    }
}

} // namespace
