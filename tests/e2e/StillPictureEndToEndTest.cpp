// The open palette stands the game still, and then it costs nothing: the
// game presents no frames, as the X server itself reports, and the window
// goes on showing the last one; yet a click and a key are answered within a
// frame, after which it stands still again.

#include "e2e/GameFixture.h"

#include "editor/Brush.h"
#include "game/Palette.h"
#include "harness/DrawingWatch.h"

#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;

class StillPictureEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        writeFile(folder.file("font.png"), readFile(sourceDir() + "/assets/font.png"));
        ASSERT_NO_FATAL_FAILURE(startGame());
        watch = std::make_unique<DrawingWatch>(session->server().displayName(), session->window());
    }

    static sf::Vector2i centreOf(const sf::FloatRect& area)
    {
        return sf::Vector2i(static_cast<int>(area.left + area.width / 2), static_cast<int>(area.top + area.height / 2));
    }

    // The palette's picture of a tile shows where its layout puts it.
    bool tileShows(const sf::Image& shot, sf::Vector2i tile) const
    {
        const sf::Vector2i centre = centreOf(layout.tileArea(tile.x, tile.y));
        return sameColour(
            shot.getPixel(static_cast<unsigned>(centre.x), static_cast<unsigned>(centre.y)), tileColour(tile.x, tile.y));
    }

    // A pixel of the brush's frame around a tile: just left of it, halfway down.
    sf::Color frameEdge(const sf::Image& shot, sf::Vector2i tile) const
    {
        const sf::FloatRect area = layout.tileArea(tile.x, tile.y);
        return shot.getPixel(static_cast<unsigned>(area.left - 1), static_cast<unsigned>(centreOf(area).y));
    }

    // Frames presented in the time given.
    int drawsWhileWaiting(std::chrono::milliseconds time)
    {
        watch->drawsSinceLastAsked();
        std::this_thread::sleep_for(time);
        return watch->drawsSinceLastAsked();
    }

    // Whether the frames that answer the input so far get presented and no
    // more follow: the game draws the frame of an F press after it prints
    // the line that syncWithGame waits for.
    bool settles()
    {
        return waitUntil([&] { return drawsWhileWaiting(150ms) == 0; }, 5s);
    }

    // Once settled, frames presented in the time given; -1 when the game
    // never stops drawing.
    int drawsWhenSettled(std::chrono::milliseconds time)
    {
        return settles() ? drawsWhileWaiting(time) : -1;
    }

    const Palette layout{sf::Vector2u(columns * cellSize, rows * cellSize), tileset.getSize()};
    const sf::Vector2i defaultTile{Brush::defaultTileX, Brush::defaultTileY};
    const sf::Vector2i plankTile{2, 2};
    std::unique_ptr<DrawingWatch> watch;
};

TEST_F(StillPictureEndToEndTest, TheOpenPalettePresentsNothingYetAnswersAClickAndAKeyWithinAFrame)
{
    EXPECT_GT(drawsWhileWaiting(300ms), 5) << "playing, the game presents its frames";

    session->tapKey(XK_Tab);
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return tileShows(shot, plankTile); }))
        << "Tab did not show the palette";
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(drawsWhenSettled(500ms), 0) << "the open palette stands still";
    const sf::Image still = capture();
    EXPECT_TRUE(tileShows(still, plankTile)) << "the window goes on showing the palette";

    // Into the window and over the tileset, the pointer changes nothing the palette shows.
    const sf::Vector2i plank = centreOf(layout.tileArea(plankTile.x, plankTile.y));
    watch->drawsSinceLastAsked();
    for (int step = 0; step <= 10; ++step) {
        session->movePointer(-50 + step * (plank.x + 50) / 10, plank.y);
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(watch->drawsSinceLastAsked(), 0) << "the pointer moving";
    ASSERT_NO_FATAL_FAILURE(syncWithGame());

    // The game has handled the click and run a frame after it once it has
    // answered two F presses: the frame that shows the click is presented
    // by then, so one capture, without waiting, must show it.
    const sf::Color frameColour = frameEdge(still, defaultTile);
    ASSERT_FALSE(sameColour(frameEdge(still, plankTile), frameColour));
    session->pressButton(1);
    session->releaseButton(1);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    const sf::Image clicked = capture();
    EXPECT_TRUE(sameColour(frameEdge(clicked, plankTile), frameColour)) << "the click framed the plank's picture";
    EXPECT_FALSE(sameColour(frameEdge(clicked, defaultTile), frameColour));
    EXPECT_EQ(drawsWhenSettled(300ms), 0) << "still again after the click";

    // Kind 3 names itself in the status line and the palette.
    session->tapKey(XK_3);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    const sf::Image keyed = capture();
    EXPECT_GT(pictureMismatches(keyed, {0, 0}, clicked), 0) << "the key changed what the palette shows";
    EXPECT_EQ(drawsWhenSettled(300ms), 0) << "still again after the key";

    session->tapKey(XK_Tab);
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return !tileShows(shot, plankTile); }))
        << "Tab did not close the palette";
    EXPECT_GT(drawsWhileWaiting(300ms), 5) << "closed, the game plays and presents its frames again";
}

TEST_F(StillPictureEndToEndTest, TheWindowClosedWhileThePaletteStandsStillEndsTheGameCleanly)
{
    session->tapKey(XK_Tab);
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return tileShows(shot, plankTile); }));
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    ASSERT_EQ(drawsWhenSettled(200ms), 0);
    // The window's background is the kept frame now; the window goes with the game.
    session->requestClose();
    const auto status = session->waitForExit();
    ASSERT_TRUE(status) << "the game did not end";
    EXPECT_EQ(*status, 0) << describeExit(*status) << "\n" << session->errors();
}

}
