/*
 * Loads the levels shipped in assets/ and checks that they can be played, drawn, edited and saved.
 * The shared fixture loads one file before each test and keeps the level, the result of the load
 * and whatever was printed meanwhile. Derived fixtures choose the file through fileName(): fixed
 * for checks that suit one level, taken from the test parameter for those that every bundled level
 * must pass.
 */
#include "level/Level.h"

#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int tileSize = 32;

std::string assetPath(const std::string& name)
{
    return sourceDir() + "/assets/" + name;
}

// A level of assets/, loaded before each test.
class BundledLevelTest : public testing::Test {
protected:
    // Called from SetUp rather than a constructor, where the derived class's override would not be
    // reached yet.
    virtual std::string fileName() const = 0;

    void SetUp() override
    {
        // Capturing starts before the load, so that a warning printed by it ends up in output,
        // where expectLoadedQuietly demands an empty string.
        testing::internal::CaptureStdout();
        loaded = level.load(assetPath(fileName()));
        output = testing::internal::GetCapturedStdout();
    }

    // Read without a word, of this size, pictured from the bundled tileset.
    void expectLoadedQuietly(int width, int height) const
    {
        EXPECT_TRUE(loaded);
        EXPECT_EQ("", output);
        EXPECT_EQ(width, level.width);
        EXPECT_EQ(height, level.height);
        EXPECT_EQ("tiles.png", level.tilesetFileName);
    }

    Level level;
    bool loaded = false;
    std::string output;
};

class DefaultLevel : public BundledLevelTest {
protected:
    std::string fileName() const override { return "Test.txt"; }
};

// What holds for every bundled level: the default one and "Meadow.txt", larger than the window.
class BundledLevel : public BundledLevelTest, public testing::WithParamInterface<const char*> {
protected:
    std::string fileName() const override { return GetParam(); }
};

// Each BundledLevel test runs once per file. The name is cut at the dot, "Meadow.txt" giving
// "Meadow", because GoogleTest accepts no dots in test names.
INSTANTIATE_TEST_SUITE_P(Assets, BundledLevel, testing::Values("Test.txt", "Meadow.txt"),
    [](const testing::TestParamInfo<const char*>& info) {
        const std::string name = info.param;
        return name.substr(0, name.find('.'));
    });

class MeadowLevel : public BundledLevelTest {
protected:
    std::string fileName() const override { return "Meadow.txt"; }
};

TEST_F(MeadowLevel, IsLargerThanTheWindowWithAFlagAtTheFarEnd)
{
    expectLoadedQuietly(120, 30);
    // Stays -1 when there is no flag, which fails the check below as well. With 120 columns the
    // flag has to be in column 110 or beyond.
    int flagColumn = -1;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (level.getBlock(x, y).name == "Flag")
                flagColumn = x;
    EXPECT_GE(flagColumn, level.width - 10);
}

// A gap open down to the bottom edge, where a fall goes out of the level.
TEST_F(MeadowLevel, HasAGapDownToTheBottomEdge)
{
    int openColumns = 0;
    for (int x = 0; x < level.width; ++x) {
        bool open = true;
        // One solid block anywhere closes the column for good, so only columns without any are
        // counted.
        for (int y = 0; y < level.height; ++y)
            open = open && !level.getBlock(x, y).solid;
        openColumns += open;
    }
    EXPECT_GT(openColumns, 0);
}

TEST_F(DefaultLevel, LoadsQuietlyAsAFullWindowOfCells)
{
    // At 32 pixels a cell this is 640 x 480 pixels.
    expectLoadedQuietly(20, 15);
}

TEST_P(BundledLevel, PlayerStartsInTheOpenAboveGround)
{
    // The player's 16 x 16 box at (100, 100) lies wholly in column 3, row 3.
    const int column = 100 / tileSize, row = 100 / tileSize;
    // Both edges of the box must fall in the same cell (100 / 32 and 115 / 32 are both 3).
    // Otherwise looking at a single column would not be enough, and the test stops here.
    ASSERT_EQ(column, (100 + 15) / tileSize);
    ASSERT_EQ(row, (100 + 15) / tileSize);
    for (int y = 0; y <= row; ++y) {
        const LevelBlock block = level.getBlock(column, y);
        EXPECT_FALSE(block.solid || block.platform) << "row " << y;
    }
    // Searches downwards from row 4 for the first block to stand on, solid or one-way. The height
    // is tested before getBlock is asked; reaching it means the column has no ground.
    int ground = row + 1;
    while (ground < level.height && !level.getBlock(column, ground).solid && !level.getBlock(column, ground).platform)
        ++ground;
    EXPECT_LT(ground, level.height) << "nothing to land on below the start";
}

TEST_P(BundledLevel, EveryPictureIsPaintedInTheTileset)
{
    sf::Image tileset;
    ASSERT_TRUE(tileset.loadFromFile(assetPath(level.tilesetFileName)));
    // Whole tiles only: a strip narrower than 32 pixels at the edge is not counted as a column.
    const int columns = static_cast<int>(tileset.getSize().x) / tileSize;
    const int rows = static_cast<int>(tileset.getSize().y) / tileSize;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            // Tile (0, 0) is taken as a cell without a picture, so it may be blank.
            if (block.tileX == 0 && block.tileY == 0)
                continue;
            // Fatal, since getPixel must not be called with coordinates outside the image.
            ASSERT_TRUE(block.tileX >= 0 && block.tileX < columns && block.tileY >= 0 && block.tileY < rows)
                << "cell " << x << "," << y << " uses tile " << block.tileX << "," << block.tileY;
            // Counts the pixels that are not fully transparent; one is enough. Tile (2, 1), for
            // instance, covers pixels 64 to 95 across and 32 to 63 down.
            int opaque = 0;
            for (int py = 0; py < tileSize; ++py)
                for (int px = 0; px < tileSize; ++px)
                    opaque += tileset
                                  .getPixel(static_cast<unsigned>(block.tileX * tileSize + px),
                                      static_cast<unsigned>(block.tileY * tileSize + py))
                                  .a
                        != 0;
            EXPECT_GT(opaque, 0) << "cell " << x << "," << y << " shows a blank tile";
        }
}

TEST_P(BundledLevel, PlatformsAreOneWayAndNamedForTheEditor)
{
    // The editor paints over anything but a block named "Platform", so a
    // one-way platform under another name would be overwritten by a click.
    int platforms = 0;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            // Compared both ways: a platform under another name fails, and so does a block named
            // "Platform" that is not one-way.
            EXPECT_EQ(block.platform, block.name == "Platform") << "cell " << x << "," << y;
            if (block.platform) {
                EXPECT_FALSE(block.solid) << "cell " << x << "," << y;
                ++platforms;
            }
        }
    // Without a platform in the level the checks above would prove little.
    EXPECT_GT(platforms, 0);
}

TEST_P(BundledLevel, SavesBackToTheSameBytes)
{
    TempDir dir;
    testing::internal::CaptureStdout();
    // Saved under the same name in a temporary folder, which leaves the bundled file untouched for
    // the comparison.
    ASSERT_TRUE(level.save(dir.file(fileName())));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    // Byte for byte, so a bundled level has to be kept in exactly the form that save writes,
    // spacing and line ends included.
    EXPECT_EQ(readFile(assetPath(fileName())), readFile(dir.file(fileName())));
}

} // namespace
