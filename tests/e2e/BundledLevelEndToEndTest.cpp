// The bundled level, which fits the window, as the player gets it: every
// pixel of the window is the scene of its file and pictures for seconds on end.

#include "e2e/GameFixture.h"

#include <cstdlib>

namespace e2e {
namespace {

// The bundled level with its own pictures, as the player gets it.
class BundledLevelEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("QUILLHOP_SOURCE_DIR");
        ASSERT_TRUE(source) << "QUILLHOP_SOURCE_DIR names no folder";
        const std::string assets = std::string(source) + "/assets/";
        for (const char* name : {"Test.txt", "tiles.png", "player.png", "font.png"})
            writeFile(folder.file(name), readFile(assets + name));
        ASSERT_TRUE(level.load(folder.file("Test.txt")));
        ASSERT_EQ(level.width, columns);
        ASSERT_EQ(level.height, rows);
        ASSERT_TRUE(tileset.loadFromFile(folder.file(level.tilesetFileName)));
        ASSERT_TRUE(playerPicture.loadFromFile(folder.file("player.png")));
        slidingTile = tilePicture(tileset, slidingTileX, slidingTileY);
        scene = levelPicture(level, tileset);
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // The scene with the player's picture at (100, top) and the sliding tile
    // at (slidingLeft, 0), drawn in the game's order.
    sf::Image expectedFrame(int playerTop, int slidingLeft) const
    {
        sf::Image frame = scene;
        drawPicture(frame, playerPicture, {playerStartPicture.left, playerTop});
        drawPicture(frame, slidingTile, {slidingLeft, 0});
        return frame;
    }

    // Pixels that differ, a channel off by one allowed only where a partly
    // clear pixel was blended (the graphics driver rounds its own way).
    static int differences(const sf::Image& shot, const sf::Image& expected, const sf::Image& unblended)
    {
        int count = 0;
        for (unsigned y = 0; y < expected.getSize().y; ++y) {
            for (unsigned x = 0; x < expected.getSize().x; ++x) {
                const sf::Color seen = shot.getPixel(x, y);
                const sf::Color wanted = expected.getPixel(x, y);
                const int allowed = sameColour(unblended.getPixel(x, y), wanted) ? 0 : 1;
                if (std::abs(seen.r - wanted.r) > allowed || std::abs(seen.g - wanted.g) > allowed
                    || std::abs(seen.b - wanted.b) > allowed)
                    ++count;
            }
        }
        return count;
    }

    sf::Image playerPicture;
    sf::Image scene;
};

TEST_F(BundledLevelEndToEndTest, EveryPixelIsTheSceneOfTheFileAndItsPicturesForSeconds)
{
    // The blending tolerance needs to know where a picture was partly clear:
    // the same frame with every such pixel counted as if it were opaque.
    const auto opaque = [](sf::Image picture) {
        for (unsigned y = 0; y < picture.getSize().y; ++y)
            for (unsigned x = 0; x < picture.getSize().x; ++x)
                if (const sf::Color pixel = picture.getPixel(x, y); pixel.a != 0)
                    picture.setPixel(x, y, sf::Color(pixel.r, pixel.g, pixel.b));
        return picture;
    };
    const sf::Image solidTiles = opaque(tileset);
    const sf::Image solidScene = levelPicture(level, solidTiles);
    const sf::Image solidPlayer = opaque(playerPicture);
    const sf::Image solidSliding = opaque(slidingTile);
    const auto unblendedFrame = [&](int playerTop, int slidingLeft) {
        sf::Image frame = solidScene;
        drawPicture(frame, solidPlayer, {playerStartPicture.left, playerTop});
        drawPicture(frame, solidSliding, {slidingLeft, 0});
        return frame;
    };

    // The player falls from its start and lands within a second; its
    // picture is found where it came to rest.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(90));
    std::optional<int> landed;
    for (int top = playerStartPicture.top; top <= rows * cellSize - 16 && !landed; ++top)
        if (pictureMismatches(lastShot, {playerStartPicture.left, top}, playerPicture) == 0)
            landed = top;
    ASSERT_TRUE(landed) << "the player's picture is not in the column below its start";

    // From then on every capture is the scene, for three seconds of updates.
    const int start = *slidingTileLeft(lastShot);
    int captures = 0;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto left = slidingTileLeft(shot);
        EXPECT_TRUE(left) << "no sliding tile";
        if (!left)
            return true;
        ++captures;
        const int wrong = differences(shot, expectedFrame(*landed, *left), unblendedFrame(*landed, *left));
        EXPECT_EQ(wrong, 0) << "pixels differ from the scene with the sliding tile at " << *left;
        return wrong != 0 || slidingTileSteps(start, *left) >= 180;
    })) << "the sliding tile stopped: the game does not update";
    EXPECT_GT(captures, 10);
}

}
}
