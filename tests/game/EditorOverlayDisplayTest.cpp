// What the editor draws over the level in the game's window: the grid, the
// outline of what a click would change, and the shade beyond the level's
// edges once the view has been moved.

#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "game/EditorOverlay.h"
#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const sf::Color sky(101, 156, 239);
const sf::Color beyond(61, 94, 143);

// A 12 x 8 level, smaller than the window, on the flat tileset, with a room
// of crates (tile 4, 4) round cells (2..4, 2..3).
class EditorOverlayTest : public GameInWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameInWindow::SetUp());
        ASSERT_TRUE(game.tileset.loadFromImage(makeTileset()));
        game.tileSprite = sf::Sprite(game.tileset);
        setUpLevel(game, [](Level& level) {
            level.newLevel(12, 8);
            for (int x = 1; x <= 5; ++x) {
                level.setBlock(x, 1, LevelBlock("Block", 4, 4, true, false));
                level.setBlock(x, 4, LevelBlock("Block", 4, 4, true, false));
            }
            for (int y = 2; y <= 3; ++y) {
                level.setBlock(1, y, LevelBlock("Block", 4, 4, true, false));
                level.setBlock(5, y, LevelBlock("Block", 4, 4, true, false));
            }
        });
        // The player stays out of the way, below the level.
        game.player = Player(sf::Vector2f(600, 440));
        game.player.stepMode = true;
    }

    FakeInput input;
};

TEST_F(EditorOverlayTest, OnceTheViewIsMovedWhatLiesBeyondTheLevelIsDarker)
{
    const sf::Image before = frame();
    EXPECT_TRUE(pixelIs(before, 500, 100, sky)); // right of the level
    EXPECT_TRUE(pixelIs(before, 100, 300, sky)); // below it

    // At zoom 1 a level that fits cannot scroll, but it has been dragged.
    game.camera.panBy({5, 5});
    const sf::Image dragged = frame();
    EXPECT_TRUE(pixelIs(dragged, 500, 100, beyond));
    EXPECT_TRUE(pixelIs(dragged, 100, 300, beyond));
    EXPECT_TRUE(pixelIs(dragged, 383, 255, sky)); // the level's last cell
    EXPECT_TRUE(pixelIs(dragged, 384, 100, beyond));
    EXPECT_TRUE(pixelIs(dragged, 100, 256, beyond));
    EXPECT_TRUE(cellIs(dragged, 1, 1, tileColor(4, 4)));

    // Zoomed out, through the kept picture, the same.
    game.camera.zoomAt({320, 240}, -1);
    const sf::Image zoomed = frame();
    const sf::Vector2i corner = -game.camera.scroll(); // the level's top-left on the window
    EXPECT_TRUE(pixelIs(zoomed, static_cast<unsigned>(corner.x + 10), static_cast<unsigned>(corner.y + 10), sky));
    EXPECT_TRUE(pixelIs(zoomed, static_cast<unsigned>(corner.x - 1), static_cast<unsigned>(corner.y + 10), beyond));
    EXPECT_TRUE(pixelIs(zoomed, static_cast<unsigned>(corner.x + 10), static_cast<unsigned>(corner.y - 1), beyond));
}

TEST_F(EditorOverlayTest, ControlGDrawsTheGridOverTheLevelAndTheOutlineOfTheCellUnderTheCursor)
{
    input.moveMouse({8 * 32 + 10, 6 * 32 + 10});
    const sf::Image plain = frame();
    handle(keyPress(sf::Keyboard::G, true));
    const sf::Image grid = frame();
    // A line on every cell edge of the level, darker than what it covers;
    // inside the cells and beyond the level nothing changes.
    EXPECT_LT(grid.getPixel(32 * 7, 20).b, sky.b);
    EXPECT_LT(grid.getPixel(100, 32 * 6).b, sky.b);
    EXPECT_TRUE(pixelIs(grid, 32 * 7 + 5, 20, sky));
    EXPECT_TRUE(pixelIs(grid, 500, 100, sky));
    EXPECT_TRUE(pixelIs(grid, 100, 300, sky));
    // The cell under the cursor in the outline's colour, just inside its edges.
    EXPECT_TRUE(pixelIs(grid, 8 * 32 + 16, 6 * 32, EditorOverlay::outlineColor));
    EXPECT_TRUE(pixelIs(grid, 8 * 32 + 16, 6 * 32 + 31, EditorOverlay::outlineColor));
    EXPECT_TRUE(pixelIs(grid, 8 * 32 + 16, 6 * 32 + 16, sky));
    EXPECT_TRUE(pixelIs(grid, 8 * 32 + 16, 7 * 32 + 1, sky));

    handle(keyPress(sf::Keyboard::G, true));
    EXPECT_TRUE(samePixels(frame(), plain));
}

TEST_F(EditorOverlayTest, TheBucketOutlinesTheRegionItWouldFillWithoutTheGrid)
{
    handle(keyPress(sf::Keyboard::G));
    input.moveMouse({3 * 32 + 5, 2 * 32 + 5});
    const sf::Image room = frame();
    // The room's inside is cells 2..4 by 2..3: its outline runs just inside them.
    EXPECT_TRUE(pixelIs(room, 2 * 32, 2 * 32 + 16, EditorOverlay::outlineColor));
    EXPECT_TRUE(pixelIs(room, 5 * 32 - 1, 3 * 32 + 16, EditorOverlay::outlineColor));
    EXPECT_TRUE(pixelIs(room, 3 * 32 + 16, 2 * 32, EditorOverlay::outlineColor));
    EXPECT_TRUE(pixelIs(room, 3 * 32 + 16, 4 * 32 - 1, EditorOverlay::outlineColor));
    // Not between the room's own cells, nor on the walls.
    EXPECT_TRUE(pixelIs(room, 3 * 32, 2 * 32 + 16, sky));
    EXPECT_TRUE(pixelIs(room, 3 * 32 + 16, 3 * 32, sky));
    EXPECT_TRUE(cellIs(room, 1, 2, tileColor(4, 4)));
    // No grid without Control+G.
    EXPECT_TRUE(pixelIs(room, 32 * 8, 20, sky));

    // Over a wall, with the crate brush: painting it again changes nothing, so no outline.
    input.moveMouse({1 * 32 + 16, 2 * 32 + 16});
    const sf::Image wall = frame();
    EXPECT_TRUE(cellIs(wall, 1, 1, tileColor(4, 4)));
    EXPECT_TRUE(pixelIs(wall, 2 * 32, 2 * 32 + 16, sky));
}

} // namespace
