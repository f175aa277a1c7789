// What the selection and the stamp draw over the level in the game's window:
// the selection's frame round its cells, where the view puts them at any
// zoom, and a stamp's cells under the cursor, half seen over the level.

#include "game/MyGameTestSupport.h"
#include "doubles/FakeClipboard.h"
#include "doubles/FakeInput.h"
#include "game/EditorOverlay.h"
#include "support/PixelChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const sf::Color sky(101, 156, 239);

// Each channel of the picture half over the sky, as the stamp's tint blends it.
bool halfOver(sf::Color shown, sf::Color picture)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    const auto blend = [](int top, int below) { return (top * 128 + below * 127) / 255; };
    return near(shown.r, blend(picture.r, sky.r)) && near(shown.g, blend(picture.g, sky.g))
        && near(shown.b, blend(picture.b, sky.b));
}

// A 12 x 8 level of sky on the flat tileset, and a player out of the way.
class SelectionOverlayTest : public GameInWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameInWindow::SetUp());
        ASSERT_TRUE(game.tileset.loadFromImage(makeTileset()));
        game.tileSprite = sf::Sprite(game.tileset);
        setUpLevel(game, [](Level& level) { level.newLevel(12, 8); });
        game.player = Player(sf::Vector2f(600, 440));
        game.player.stepMode = true;
        game.editor.useClipboard(clipboard);
    }

    FakeInput input;
    FakeClipboard clipboard;
};

TEST_F(SelectionOverlayTest, TheSelectionsFrameGoesRoundItsCellsAtEveryZoom)
{
    handle(keyPress(sf::Keyboard::E));
    input.moveMouse({2 * 32 + 5, 2 * 32 + 5});
    pressButton(game, input, sf::Mouse::Left);
    updateOnce();
    input.moveMouse({4 * 32 + 5, 3 * 32 + 5});
    updateOnce();
    input.release(sf::Mouse::Left);
    updateOnce();
    ASSERT_TRUE(game.document.selection().has_value());
    // Away from the cursor, so only the frame is drawn there.
    input.moveMouse({10 * 32 + 5, 6 * 32 + 5});

    // Cells 2..4 by 2..3: the frame lies just outside their edges.
    const sf::Image shot = frame();
    EXPECT_TRUE(pixelIs(shot, 2 * 32 - 1, 2 * 32 + 16, EditorOverlay::selectionColor));
    EXPECT_TRUE(pixelIs(shot, 5 * 32, 3 * 32 + 16, EditorOverlay::selectionColor));
    EXPECT_TRUE(pixelIs(shot, 3 * 32 + 16, 2 * 32 - 2, EditorOverlay::selectionColor));
    EXPECT_TRUE(pixelIs(shot, 3 * 32 + 16, 4 * 32 + 1, EditorOverlay::selectionColor));
    EXPECT_TRUE(pixelIs(shot, 2 * 32 - 3, 2 * 32 + 16, sky));
    EXPECT_TRUE(pixelIs(shot, 3 * 32 + 16, 2 * 32 + 16, sky));

    // Zoomed in around the cursor: the frame moves with the cells' edges.
    game.camera.zoomAt({320, 240}, 1);
    ASSERT_EQ(game.camera.zoom(), 2.f);
    const sf::Vector2i scroll = game.camera.scroll();
    const auto edge = [&](int cell, int scrolled) { return cell * 64 - scrolled; };
    const sf::Image zoomed = frame();
    // Its left edge lies at the window's: the right and bottom ones show.
    EXPECT_TRUE(pixelIs(zoomed, static_cast<unsigned>(edge(3, scroll.x) + 20),
        static_cast<unsigned>(edge(4, scroll.y) + 1), EditorOverlay::selectionColor));
    EXPECT_TRUE(pixelIs(zoomed, static_cast<unsigned>(edge(5, scroll.x)), static_cast<unsigned>(edge(3, scroll.y) + 20),
        EditorOverlay::selectionColor));
    EXPECT_TRUE(pixelIs(zoomed, static_cast<unsigned>(edge(3, scroll.x) + 20), static_cast<unsigned>(edge(3, scroll.y) + 20),
        sky));
}

TEST_F(SelectionOverlayTest, AStampsCellsShowHalfSeenUnderTheCursorAndItsEmptyCellsNotAtAll)
{
    clipboard.hold({ClipboardReader::Found::Text, "2,1\ninfo\ntiles.png\nBlock,2,1,t,f:Empty,0,0,f,f:\n"});
    handle(keyPress(sf::Keyboard::V, true));
    while (game.editor.pasting()) {
        updateOnce();
        std::this_thread::yield();
    }
    input.moveMouse({6 * 32 + 5, 5 * 32 + 5});
    const sf::Image shot = frame();
    EXPECT_TRUE(halfOver(shot.getPixel(6 * 32 + 16, 5 * 32 + 16), tileColor(2, 1)));
    EXPECT_TRUE(pixelIs(shot, 7 * 32 + 16, 5 * 32 + 16, sky));
    // The outline round both of its cells.
    EXPECT_TRUE(pixelIs(shot, 8 * 32 - 1, 5 * 32 + 16, EditorOverlay::outlineColor));
    EXPECT_TRUE(pixelIs(shot, 6 * 32, 5 * 32 + 16, EditorOverlay::outlineColor));
    // The level itself is unchanged until a click.
    EXPECT_EQ(game.level.getBlock(6, 5).name, "Empty");
}

} // namespace
