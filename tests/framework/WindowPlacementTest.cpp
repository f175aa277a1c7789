#include "framework/WindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WindowPlacement, CentresEachAxisOnItsOwnSideOfTheScreen)
{
    struct Case {
        sf::Vector2u screen;
        sf::Vector2i corner;
    };
    const std::vector<Case> cases = {
        {{1024, 768}, {192, 144}},   // SFML alone asks for (192, 272): four rows off the screen
        {{1920, 1080}, {640, 300}},  // and (640, 720) here: the whole floor below the screen
        {{640, 480}, {0, 0}},
        {{1025, 769}, {192, 144}},   // an odd pixel left over goes to the right and the bottom
        {{480, 640}, {-80, 80}},     // narrower than the window: it hangs over both sides evenly
        {{0, 0}, {-320, -240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << " x " << c.screen.y);
        EXPECT_EQ(WindowPlacement::centred(c.screen, {640, 480}), c.corner);
    }
}

}
