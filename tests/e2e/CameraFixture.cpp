/*
 * Builds a wide level whose floor shows in a capture how far the view has scrolled, and drives the
 * game with keys and pointer to test that scroll. startOn has to come first, since it draws the
 * whole level into `world`, which scrollOf compares with each capture. The waiting and running
 * helpers then judge `lastShot` through scrollOf and findPlayer, while the zoom checks compare
 * single cells with the level's own blocks.
 */
#include "e2e/CameraFixture.h"

#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <string>
#include <utility>

namespace e2e {

namespace {

// Pictures of the fixture's tileset that no other column of a stretch of 30
// shows; (0, 0) is "no picture" and never comes up.
LevelBlock floorBlock(int x)
{
    // Column 1 to 5 changes at each x and row 0 to 5 at each fifth, 30 pairs in all: x = 7 gives
    // (3, 1), and x = 30 gives (1, 0) again, as x = 0 does.
    return LevelBlock("Ground", 1 + x % 5, (x / 5) % 6, true, false);
}

}

Level makeWideLevel()
{
    Level level;
    level.newLevel(wideColumns, wideRows);
    level.infoLine = "Camera check level";
    level.tilesetFileName = "tiles.png";
    for (int x = 0; x < wideColumns; ++x) {
        level.setBlock(x, floorRow, floorBlock(x));
        // Tile column 1 under x = 0 to 29 and 2 under x = 30 to 59, which tells apart floor cells
        // 30 columns from each other.
        level.setBlock(x, floorRow + 1, LevelBlock("Dirt", 1 + x / 30, 1, true, false));
        for (int y = floorRow + 2; y < wideRows; ++y)
            level.setBlock(x, y, LevelBlock("Dirt", 1, 1, true, false));
    }
    return level;
}

bool cellShowsAtZoom(const sf::Image& shot, const Level& level, int x, int y, sf::Vector2i origin, int shrink)
{
    const int size = cellSize / shrink;
    // Rounded up: 7 pixels at shrink 1, 4 at shrink 2, 3 at shrink 4.
    const int notch = (6 + shrink - 1) / shrink + 1; // the notch's pixels, one more for the rounding
    const LevelBlock block = level.getBlock(x, y);
    const sf::Color expected = block.tileX == 0 && block.tileY == 0 ? sky : tileColour(block.tileX, block.tileY);
    // The two rectangles, one right of the notch and one below it, overlap and leave out just the
    // corner square.
    return allOfColour(shot, sf::IntRect(origin.x + x * size + notch, origin.y + y * size, size - notch, size),
               expected)
        && allOfColour(shot, sf::IntRect(origin.x + x * size, origin.y + y * size + notch, size, size - notch),
            expected);
}

bool levelShowsAtZoom(const sf::Image& shot, const Level& level, sf::Vector2i origin, int shrink, int& checked)
{
    const auto player = findPlayer(shot);
    const int size = cellSize / shrink;
    const sf::IntRect visible(0, cellSize, windowWidth, windowHeight - 3 * cellSize);
    // Stays 0 when no cell qualifies, and the result is still true then, so a caller has to look
    // at the count too.
    checked = 0;
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const sf::IntRect area(origin.x + x * size, origin.y + y * size, size, size);
            sf::IntRect inside;
            // A cell cut by the edge of the visible area is skipped as well, not just one outside
            // it.
            if (!visible.intersects(area, inside) || inside != area || (player && player->intersects(area)))
                continue;
            if (!cellShowsAtZoom(shot, level, x, y, origin, shrink))
                return false;
            ++checked;
        }
    }
    return true;
}

void CameraFixture::startOn(const Level& chosen)
{
    level = chosen;
    world = levelPicture(level, tileset);
    ASSERT_NO_FATAL_FAILURE(prepareFolder());
    ASSERT_NO_FATAL_FAILURE(startGame());
}

std::optional<int> CameraFixture::scrollOf(const sf::Image& shot) const
{
    return horizontalShift(world, shot, floorBand, 0, widestScroll);
}

void CameraFixture::waitForScroll(int scroll)
{
    // An unreadable scroll is an empty optional, which equals no number, so the wait goes on.
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return scrollOf(shot) == scroll; }))
        << "the view is not scrolled by " << scroll << " pixels; it shows "
        << (scrollOf(lastShot) ? std::to_string(*scrollOf(lastShot)) : std::string("no known scroll"));
}

void CameraFixture::waitUntilStill()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(1));
        const auto before = std::make_pair(scrollOf(lastShot), findPlayer(lastShot));
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
        // Both readings must exist: two empty ones would compare equal and pass for rest.
        if (before.first && before.second && before == std::make_pair(scrollOf(lastShot), findPlayer(lastShot)))
            return;
    }
    FAIL() << "the view or the player did not come to rest";
}

void CameraFixture::runRightUntilScrolled(int distance, int& scroll)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_EQ(scrollOf(lastShot), 0);
    int captures = 0;
    session->pressKey(XK_Right);
    const bool scrolled = waitForPicture([&](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        const auto now = scrollOf(shot);
        ++captures;
        EXPECT_TRUE(player) << "the player left the window";
        EXPECT_TRUE(now) << "the floor does not show the level at any scroll";
        // At scroll 0 and at the widest the level's edge holds the view, so the player may leave
        // the dead zone there.
        if (player && now && *now > 0 && *now < widestScroll) {
            EXPECT_GE(centreOf(*player), deadZoneLeft) << "scrolled by " << *now;
            EXPECT_LE(centreOf(*player), deadZoneRight) << "scrolled by " << *now;
        }
        // A lost player or floor ends the wait at once; the failure recorded above then stops the
        // run at the HasFailure check.
        return !player || !now || *now >= distance;
    });
    // Let go before the assertions, which may return early and leave the key down.
    session->releaseKey(XK_Right);
    ASSERT_TRUE(scrolled) << "holding Right did not scroll the view by " << distance << " pixels";
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(waitUntilStill());
    // waitUntilStill passes only with a known scroll in `lastShot`, so there is a value to read.
    scroll = *scrollOf(lastShot);
    EXPECT_GE(scroll, distance);
    EXPECT_LT(scroll, widestScroll);
    EXPECT_GT(captures, 1);
}

void CameraFixture::paintAt(int x, int y, int cellX, int cellY)
{
    ASSERT_NO_FATAL_FAILURE(pointAt(x, y));
    // Taken before the press, so that an earlier line for the same cell does not count.
    const size_t from = mark();
    session->pressButton(1);
    const std::string line = "Platform added at: " + std::to_string(cellX) + "," + std::to_string(cellY) + "\n";
    const bool painted = session->waitForOutput(line, from);
    session->releaseButton(1);
    ASSERT_TRUE(painted) << "expected " << line << "the game printed:\n" << session->output().substr(from);
}

void CameraFixture::middleDrag(sf::Vector2i from, sf::Vector2i to)
{
    ASSERT_NO_FATAL_FAILURE(pointAt(from.x, from.y));
    session->pressButton(2);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    constexpr int steps = 4;
    for (int step = 1; step <= steps; ++step) {
        // Multiplied before dividing, so the last step lands exactly on `to`: a drag of 10 pixels
        // goes through 2, 5, 7 and 10.
        const sf::Vector2i at = from + (to - from) * step / steps;
        session->movePointer(at.x, at.y);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(1));
    }
    session->releaseButton(2);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
}

void CameraFixture::stepOnce()
{
    session->pressKey(XK_u);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    session->releaseKey(XK_u);
    // Lets the game see U up, or a step right after this one could look like the same press held
    // on.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
}

void CameraFixture::saveLevel()
{
    const size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
}

}
