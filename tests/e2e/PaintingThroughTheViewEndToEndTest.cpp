// Editing through the scrolled view in the real window: once the camera has
// followed the player, a click paints the cell under the cursor, on screen
// and in the saved file.

#include "e2e/CameraFixture.h"

#include "level/LevelBlock.h"

namespace e2e {
namespace {

TEST_F(CameraEndToEndTest, PaintingAfterTheViewScrolledEditsTheCellUnderTheCursor)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    int scroll = 0;
    ASSERT_NO_FATAL_FAILURE(runRightUntilScrolled(5 * cellSize, scroll));

    // Without the scroll this pixel would be in column 10; through the view
    // it is five columns or more further right.
    const int pixelX = 330;
    const int pixelY = 6 * cellSize + 5;
    const int cellX = (pixelX + scroll) / cellSize;
    const int cellY = pixelY / cellSize;
    ASSERT_NE(cellX, pixelX / cellSize);
    ASSERT_NO_FATAL_FAILURE(paintAt(pixelX, pixelY, cellX, cellY));
    // The block shows where the cursor was, in the scrolled picture.
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return pictureMismatches(shot, {cellX * cellSize - scroll, cellY * cellSize},
                   tilePicture(tileset, editorTileX, editorTileY))
            == 0;
    })) << "the editor's block is not drawn under the cursor";

    ASSERT_NO_FATAL_FAILURE(saveLevel());
    Level saved;
    ASSERT_TRUE(saved.load(folder.file("Test.txt")));
    Level expected = makeWideLevel();
    expected.setBlock(cellX, cellY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    ASSERT_EQ(saved.width, wideColumns);
    ASSERT_EQ(saved.height, wideRows);
    for (int y = 0; y < wideRows; ++y)
        for (int x = 0; x < wideColumns; ++x)
            EXPECT_PRED2(sameBlock, saved.getBlock(x, y), expected.getBlock(x, y)) << "cell " << x << "," << y;
}

}
}
