// The picture of the level kept between zoomed-out frames, in the real
// window: a cell painted and its paint undone show in it at once.

#include "e2e/CameraFixture.h"

#include "level/LevelBlock.h"

#include <X11/keysym.h>

namespace e2e {
namespace {

// Zoomed out, the level is copied from a picture kept between frames: a
// cell painted and its paint undone must show in it at once.
TEST_F(CameraEndToEndTest, PaintingAndUndoingWhileZoomedOutShowAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_NO_FATAL_FAILURE(pointAt(windowWidth / 2, windowHeight / 2));
    session->turnWheel(-2);
    const sf::Vector2i quarterOrigin(
        (windowWidth - wideColumns * cellSize / 4) / 2, (windowHeight - wideRows * cellSize / 4) / 2);
    int checked = 0;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, quarterOrigin, 4, checked) && checked >= wideColumns * wideRows - 4;
    })) << "the level is not drawn at a quarter of its size";

    // A sky cell above the floor, far from the player.
    const int cellX = 40;
    const int cellY = 5;
    ASSERT_NO_FATAL_FAILURE(paintAt(quarterOrigin.x + cellX * 8 + 4, quarterOrigin.y + cellY * 8 + 4, cellX, cellY));
    Level painted = level;
    painted.setBlock(cellX, cellY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return cellShowsAtZoom(shot, painted, cellX, cellY, quarterOrigin, 4)
            && levelShowsAtZoom(shot, painted, quarterOrigin, 4, checked);
    })) << "the painted cell does not show at a quarter of its size";

    const size_t from = mark();
    session->tapKey(XK_z, {XK_Control_L});
    expectLine("Undo: 1 cells", from);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return cellShowsAtZoom(shot, level, cellX, cellY, quarterOrigin, 4)
            && levelShowsAtZoom(shot, level, quarterOrigin, 4, checked);
    })) << "the undone cell still shows its paint";
}

}
}
