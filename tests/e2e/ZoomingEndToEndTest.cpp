// The wheel's zoom in the real window: towards the user it draws the level
// at a half and a quarter of its size and on to a colour a cell, away it
// brings the tiles back around the cursor.

#include "e2e/CameraFixture.h"

#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <fstream>
#include <string>

namespace e2e {
namespace {

TEST_F(CameraEndToEndTest, TheWheelTowardsTheUserZoomsOutToSmallerTiles)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_NO_FATAL_FAILURE(pointAt(windowWidth / 2, windowHeight / 2));
    const sf::Vector2i cursor(windowWidth / 2, windowHeight / 2);

    // One notch: tiles of 16 pixels; the level, now half the window's
    // height, sits in the middle of it, its left edge at the window's.
    session->turnWheel(-1);
    int checked = 0;
    const sf::Vector2i halfOrigin(0, (windowHeight - wideRows * cellSize / 2) / 2);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, halfOrigin, 2, checked) && checked > 0
            && isBeyondTheLevel(shot, sf::IntRect(0, cellSize, windowWidth, halfOrigin.y - cellSize));
    })) << "the level is not drawn at half size";
    EXPECT_GE(checked, 40 * wideRows - 4); // the player covers up to four cells

    // Two: tiles of 8 pixels, and the whole level in the middle of the window
    // with the shade of what lies beyond it all around it.
    session->turnWheel(-1);
    const sf::Vector2i quarterOrigin(
        (windowWidth - wideColumns * cellSize / 4) / 2, (windowHeight - wideRows * cellSize / 4) / 2);
    const int levelWidth = wideColumns * cellSize / 4;
    const int levelHeight = wideRows * cellSize / 4;
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, quarterOrigin, 4, checked) && checked >= wideColumns * wideRows - 4
            && isBeyondTheLevel(shot, sf::IntRect(0, cellSize, quarterOrigin.x, windowHeight - 3 * cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(quarterOrigin.x + levelWidth, cellSize, quarterOrigin.x, windowHeight - 3 * cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(0, cellSize, windowWidth, quarterOrigin.y - cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(0, quarterOrigin.y + levelHeight, windowWidth, 2 * cellSize));
    })) << "the whole level is not drawn at a quarter of its size; " << checked << " cells showed";

    // A quarter is the smallest the tiles are drawn at; a third notch goes on
    // to 1/8, where each cell is four pixels square of one colour, its
    // picture's from afar: the sky's for an empty cell, another for a tile.
    session->turnWheel(-1);
    const sf::Vector2i eighthOrigin(
        (windowWidth - wideColumns * cellSize / 8) / 2, (windowHeight - wideRows * cellSize / 8) / 2);
    const auto cellsAsColours = [&](const sf::Image& shot) {
        checked = 0;
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const sf::IntRect square(eighthOrigin.x + 4 * x, eighthOrigin.y + 4 * y, 4, 4);
                const sf::Color colour = shot.getPixel(static_cast<unsigned>(square.left), static_cast<unsigned>(square.top));
                // The player, two pixels square here, may cover a part of a cell or two.
                bool covered = false;
                for (int py = square.top; py < square.top + square.height; ++py)
                    for (int px = square.left; px < square.left + square.width; ++px)
                        covered = covered || sameColour(shot.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py)), playerColour);
                if (covered)
                    continue;
                const LevelBlock block = level.getBlock(x, y);
                const bool pictured = block.tileX != 0 || block.tileY != 0;
                if (!allOfColour(shot, square, colour) || sameColour(colour, sky) == pictured)
                    return false;
                ++checked;
            }
        return isBeyondTheLevel(shot, sf::IntRect(0, cellSize, eighthOrigin.x, windowHeight - 3 * cellSize));
    };
    EXPECT_TRUE(waitForPicture(cellsAsColours)) << "the level is not drawn a colour a cell at 1/8; " << checked
                                                << " cells showed";
    EXPECT_GE(checked, wideColumns * wideRows - 4);

    // Away from the user, three notches bring the tiles back to their size,
    // the world point under the cursor (the level's middle) staying under it.
    session->turnWheel(3);
    const int middle = wideColumns * cellSize / 2;
    ASSERT_NO_FATAL_FAILURE(waitForScroll(middle - cursor.x));
}

// The largest level there may be, 4096 x 4096 cells: Home fits it in the
// window, at the largest zoom it fits at (1/512: a pixel for 16 x 16 cells,
// the level 256 pixels square in the middle of the window). A patch of 64 x
// 64 cells of a picture of its own in each corner shows as four pixels square
// of that picture's colour; what lies beyond the level shows all round it.
TEST_F(CameraEndToEndTest, HomeFitsTheWholeLargestLevelInTheWindow)
{
    constexpr int side = 4096; // the largest side a level may have
    constexpr int patch = 64;
    const sf::Vector2i tiles[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}}; // top-left, top-right, bottom-left, bottom-right
    {
        // Written a row at a time: the whole text is some 235 MB.
        std::ofstream file(folder.file("Test.txt"), std::ios::binary);
        file << side << "," << side << "\nThe largest level\ntiles.png\n";
        const std::string empty = "Empty,0,0,f,f:";
        const auto patchCell = [](sf::Vector2i tile) {
            return "Patch," + std::to_string(tile.x) + "," + std::to_string(tile.y) + ",f,f:";
        };
        std::string plainRow;
        for (int x = 0; x < side; ++x)
            plainRow += empty;
        plainRow += "\n";
        for (int y = 0; y < side; ++y) {
            if (y >= patch && y < side - patch) {
                file << plainRow;
                continue;
            }
            const bool top = y < patch;
            std::string row;
            for (int x = 0; x < side; ++x) {
                if (x < patch)
                    row += patchCell(tiles[top ? 0 : 2]);
                else if (x >= side - patch)
                    row += patchCell(tiles[top ? 1 : 3]);
                else
                    row += empty;
            }
            file << row << "\n";
        }
        ASSERT_TRUE(file.good());
    }
    ASSERT_TRUE(tileset.saveToFile(folder.file("tiles.png")));
    sf::Image player;
    player.create(16, 16, playerColour);
    ASSERT_TRUE(player.saveToFile(folder.file("player.png")));
    GameSession::Options options;
    options.patience = std::chrono::seconds(60);
    session = std::make_unique<GameSession>([&] {
        options.program = gameBinary();
        options.folder = folder.path();
        return options;
    }());

    // At zoom 1 the view shows the top-left patch.
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return tileMismatches(shot, tileset, 8, 8, tiles[0].x, tiles[0].y) == 0;
    }, std::chrono::seconds(60))) << "the level's first screen never showed";
    session->tapKey(XK_Home);
    const sf::Vector2i origin((windowWidth - side / 16) / 2, (windowHeight - side / 16) / 2);
    const auto fitted = [&](const sf::Image& shot) {
        const sf::Vector2i inside[] = {{origin.x + 2, origin.y + 2}, {origin.x + side / 16 - 3, origin.y + 2},
            {origin.x + 2, origin.y + side / 16 - 3}, {origin.x + side / 16 - 3, origin.y + side / 16 - 3}};
        for (int corner = 0; corner < 4; ++corner) {
            const sf::Color shown = shot.getPixel(static_cast<unsigned>(inside[corner].x), static_cast<unsigned>(inside[corner].y));
            if (sameColour(shown, sky) || sameColour(shown, beyondTheLevel))
                return false;
            for (int other = 0; other < corner; ++other)
                if (sameColour(shown, shot.getPixel(static_cast<unsigned>(inside[other].x), static_cast<unsigned>(inside[other].y))))
                    return false;
        }
        return isSky(shot, sf::IntRect(origin.x + side / 64, origin.y + side / 64, side / 32, side / 32))
            && isBeyondTheLevel(shot, sf::IntRect(0, cellSize, origin.x, windowHeight - 3 * cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(origin.x + side / 16, cellSize, origin.x, windowHeight - 3 * cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(origin.x, cellSize, side / 16, origin.y - cellSize))
            && isBeyondTheLevel(shot, sf::IntRect(origin.x, origin.y + side / 16, side / 16, 2 * cellSize));
    };
    EXPECT_TRUE(waitForPicture(fitted, std::chrono::seconds(30))) << "Home did not fit the whole level in the window";
}

}
}
