#include "game/Overview.h"

#include "game/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The overview takes at most a third of the level's view each way, and no
// more than 240 x 180; a cell is a power of two of pixels (up to 8), or a
// pixel is a power of two of cells, so every cell is the size of the next.
TEST(Overview, SitsInTheViewsCornerAndScalesTheLevelByPowersOfTwo)
{
    struct Case {
        const char* what;
        sf::IntRect view;
        sf::Vector2i cells;
        sf::IntRect area;
        int cellsPerPixel;
        int magnification;
    };
    const std::vector<Case> cases = {
        {"the first window's level", {0, 0, 640, 480}, {20, 15}, {472, 320, 160, 120}, 1, 8},
        {"120 x 30 cells", {0, 0, 640, 480}, {120, 30}, {512, 410, 120, 30}, 1, 1},
        {"the largest level", {0, 0, 640, 480}, {4096, 4096}, {504, 312, 128, 128}, 32, 1},
        {"the largest level on a wide screen", {0, 0, 1920, 1050}, {4096, 4096}, {1784, 882, 128, 128}, 32, 1},
        {"a tall level", {0, 0, 640, 480}, {10, 4096}, {631, 312, 1, 128}, 32, 1},
        {"a level of a cell", {0, 0, 640, 480}, {1, 1}, {624, 432, 8, 8}, 1, 8},
        {"a level of no cells", {0, 0, 640, 480}, {0, 0}, {624, 432, 8, 8}, 1, 8},
        {"beside a docked palette", {0, 0, 1044, 720}, {300, 300}, {886, 530, 150, 150}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Overview overview = Overview::in(c.view, c.cells);
        EXPECT_EQ(overview.area(), c.area);
        EXPECT_EQ(overview.cellsPerPixel(), c.cellsPerPixel);
        EXPECT_EQ(overview.magnification(), c.magnification);
    }
}

// A click on the overview is a point of the level: the middle of the
// window pixel, in the cells the overview shows there.
TEST(Overview, APixelOfItIsThePointOfTheLevelItShows)
{
    struct Case {
        sf::Vector2i cells;
        sf::Vector2i pixel; // from the overview's corner
        sf::Vector2f world;
    };
    const std::vector<Case> cases = {
        {{20, 15}, {0, 0}, {2, 2}},            // 8 pixels a cell: a pixel is a quarter of a cell's 32
        {{20, 15}, {159, 119}, {638, 478}},
        {{20, 15}, {80, 60}, {322, 242}},
        {{120, 30}, {60, 15}, {1936, 496}},    // a pixel a cell: its middle
        {{4096, 4096}, {64, 64}, {66048, 66048}}, // 32 cells a pixel
        {{4096, 4096}, {127, 127}, {130560, 130560}}, // the last pixel's middle
        {{20, 15}, {-5, 400}, {0, 480}},       // beyond it: the level's nearest edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        const Overview overview = Overview::in({0, 0, 640, 480}, c.cells);
        EXPECT_EQ(overview.worldPoint(sf::Vector2i(overview.area().left, overview.area().top) + c.pixel), c.world);
    }
}

TEST(Overview, FramesThePartOfTheLevelTheViewShows)
{
    const Overview overview = Overview::in({0, 0, 640, 480}, {120, 30}); // a pixel a cell, at (512, 410)
    Camera camera;
    camera.setLevelSize({3840, 960});
    EXPECT_EQ(overview.viewFrame(camera), sf::FloatRect(512, 410, 20, 15));
    camera.panBy({640, 320});
    EXPECT_EQ(overview.viewFrame(camera), sf::FloatRect(532, 420, 20, 15));
    camera.fitLevel(); // 1/8: all of it, inside the level's edges
    EXPECT_EQ(overview.viewFrame(camera), sf::FloatRect(512, 410, 120, 30));
}

} // namespace
