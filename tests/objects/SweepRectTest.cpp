/*
 * Checks the geometry behind the movement with plain rectangles and no level. sweepRect takes a
 * box, an obstacle, a velocity and a one-way switch and returns the box where the move ends: at
 * the first contact, or moved by whole pixels if nothing stops it. The case table runs each
 * situation through one exact comparison, and two short tests cover the helpers boundingRect and
 * isInfinite.
 */
#include "objects/SweepRect.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Reaches to x 128 and y 160, which is the place of cell (3, 4) in a grid of 32-pixel cells.
const sf::FloatRect cell(96, 128, 32, 32);

struct SweepCase {
    std::string name;
    sf::FloatRect before;
    sf::FloatRect obstacle;
    sf::Vector2f velocity;
    bool oneWay;
    sf::FloatRect expected;
};

void PrintTo(const SweepCase& c, std::ostream* out)
{
    *out << c.name;
}

class SweepRectCases : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepRectCases, StopsWhereTheFirstContactIs)
{
    const SweepCase& c = GetParam();
    // The rectangles are compared exactly, so an expected value with a fraction is written as a
    // float calculation, not as a rounded decimal.
    EXPECT_EQ(sweepRect(c.before, c.obstacle, c.velocity, c.oneWay), c.expected);
}

// DiagonalLandingOnSolid shows the method: the bottom edge at 116 is 12 above the cell, which is
// 12 / 16 of the way down, so x becomes 90 + 0.75 * 4 = 93 and y 112. In ExactCornerSolid both
// gaps are 8 of 16, so both faces are reached halfway.
INSTANTIATE_TEST_SUITE_P(Sweep, SweepRectCases,
    testing::Values(
        SweepCase{"LandingOnSolid", {100, 110, 16, 16}, cell, {0, 6}, false, {100, 112, 16, 16}},
        SweepCase{"LandingOnPlatform", {100, 110, 16, 16}, cell, {0, 6}, true, {100, 112, 16, 16}},
        // Straight up: the stop comes from the interpolation alone, 130 + (2 / -9.5) * -9.5.
        SweepCase{"Ceiling", {100, 130, 16, 16}, {96, 96, 32, 32}, {0, -9.5f}, false, {100, 128, 16, 16}},
        SweepCase{"UpThroughPlatform", {100, 165, 16, 16}, cell, {0, -10}, true, {100, 155, 16, 16}},
        SweepCase{"UpIntoSolid", {100, 165, 16, 16}, cell, {0, -10}, false, {100, 160, 16, 16}},
        SweepCase{"Wall", {110, 112, 16, 16}, {128, 96, 32, 32}, {3, 0}, false, {112, 112, 16, 16}},
        SweepCase{"SideOfPlatform", {70, 130, 16, 16}, cell, {12, 0}, true, {82, 130, 16, 16}},
        SweepCase{"SideOfSolid", {70, 130, 16, 16}, cell, {12, 0}, false, {80, 130, 16, 16}},
        SweepCase{"DiagonalLandingOnSolid", {90, 100, 16, 16}, cell, {4, 16}, false, {93, 112, 16, 16}},
        SweepCase{"DiagonalLandingOnPlatform", {90, 100, 16, 16}, cell, {4, 16}, true, {93, 112, 16, 16}},
        // x snaps to the wall; y keeps the interpolated, rounded value.
        SweepCase{"DiagonalIntoWall", {70, 120, 16, 16}, {96, 96, 32, 64}, {12, 4}, false,
            {80, 120.f + (5.f / 6.f) * 4.f, 16, 16}},
        // Both faces at once: no snap, and even a platform holds the box at the corner.
        SweepCase{"ExactCornerSolid", {72, 104, 16, 16}, cell, {16, 16}, false, {80, 112, 16, 16}},
        SweepCase{"ExactCornerPlatform", {72, 104, 16, 16}, cell, {16, 16}, true, {80, 112, 16, 16}},
        // The platform's bottom test adds the box's width: a box much wider than tall passes.
        SweepCase{"WideBoxPassesPlatformDiagonally", {60, 100, 48, 8}, cell, {4, 24}, true, {64, 124, 48, 8}},
        SweepCase{"WideBoxLandsOnSolidDiagonally", {60, 100, 48, 8}, cell, {4, 24}, false,
            {60.f + (20.f / 24.f) * 4.f, 120, 48, 8}},
        SweepCase{"AlreadyInsideDiagonally", {100, 130, 16, 16}, cell, {2, 2}, false, {102, 132, 16, 16}},
        SweepCase{"NoContact", {10, 10, 16, 16}, cell, {3, 3}, false, {13, 13, 16, 16}},
        SweepCase{"FractionalWithoutContact", {100, 100, 16, 16}, {300, 300, 32, 32}, {1.5f, -2.7f}, false,
            {101, 98, 16, 16}},
        // Only the fraction would enter the cell; the whole pixel stops on its face.
        SweepCase{"FractionIntoFaceIsDropped", {100, 111, 16, 16}, cell, {0, 1.9f}, false, {100, 112, 16, 16}},
        SweepCase{"ZeroVelocity", {100, 100, 16, 16}, cell, {0, 0}, false, {100, 100, 16, 16}},
        SweepCase{"ZeroVelocityInside", {100, 130, 16, 16}, cell, {0, 0}, false, {100, 130, 16, 16}}),
    [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST(BoundingRect, HoldsBothRectangles)
{
    // The far edges decide the size: the right one is max(10, 30) and the bottom one max(10, 15).
    // The second check swaps the arguments, which must not matter.
    EXPECT_EQ(boundingRect({0, 0, 10, 10}, {20, 5, 10, 10}), sf::FloatRect(0, 0, 30, 15));
    EXPECT_EQ(boundingRect({20, 5, 10, 10}, {0, 0, 10, 10}), sf::FloatRect(0, 0, 30, 15));
    EXPECT_EQ(boundingRect({3, 4, 5, 6}, {3, 4, 5, 6}), sf::FloatRect(3, 4, 5, 6));
    // A negative size reaches to the left of / above its corner.
    EXPECT_EQ(boundingRect({10, 10, -5, -5}, {0, 0, 2, 2}), sf::FloatRect(0, 0, 10, 10));
}

TEST(IsInfinite, OnlyTheTwoInfinities)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(isInfinite(inf));
    EXPECT_TRUE(isInfinite(-inf));
    EXPECT_FALSE(isInfinite(std::numeric_limits<float>::max()));
    EXPECT_FALSE(isInfinite(std::numeric_limits<float>::lowest()));
    // NaN isn't an infinity, so code that must keep out both needs a separate test for it.
    EXPECT_FALSE(isInfinite(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(isInfinite(0.f));
}

}
