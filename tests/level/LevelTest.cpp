/*
 * Checks Level as a grid in memory: how newLevel sizes and fills it, what reads and writes do
 * inside and outside it, and which pixels a tile covers. The tests start from a default level or
 * from sampleLevel and compare with sameBlock and sameLevel, while outputOf collects the messages
 * that setBlock prints. To show that a call changed nothing, a test compares its level with a
 * newly built sampleLevel.
 */
#include "level/Level.h"

#include "level/LevelExpectations.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>

namespace {
// What a read outside the grid must return. The spelling is part of the expected value.
const LevelBlock boundery("Boundery", 0, 0, true, false);
// Differs from both the default block and the outside block, so finding it proves that a real cell
// was read.
const LevelBlock stone("Stone", 2, 3, true, true);

// A 20 x 15 level with its texts set and one recognisable block in the last cell.
Level sampleLevel()
{
    Level level;
    level.newLevel(20, 15);
    level.tilesetFileName = "tiles.png";
    level.fileName = "Test.txt";
    level.infoLine = "Demo";
    level.setBlock(19, 14, stone);
    return level;
}

// The action must not throw, or the capture would stay open and the next one could not start.
std::string outputOf(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}
}

TEST(Level, StartsWithNoCellsAndNoTexts)
{
    const Level level;
    EXPECT_EQ(level.width, 0);
    EXPECT_EQ(level.height, 0);
    EXPECT_TRUE(level.blocks.empty());
    EXPECT_EQ(level.tilesetFileName, "");
    EXPECT_EQ(level.fileName, "");
    EXPECT_EQ(level.infoLine, "");
}

TEST(Level, NewLevelFillsEveryCellWithEmptyBlocks)
{
    // The new size equals the old one, so a newLevel that only resized the storage would leave the
    // stone in the last cell and fail here.
    Level level = sampleLevel();
    level.newLevel(20, 15);

    EXPECT_EQ(level.width, 20);
    EXPECT_EQ(level.height, 15);
    ASSERT_EQ(level.blocks.size(), 300u);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_PRED2(sameBlock, level.getBlock(x, y), LevelBlock()) << x << "," << y;
}

TEST(Level, NewLevelKeepsTheTilesetFileNameAndInfoLine)
{
    Level level = sampleLevel();
    level.newLevel(3, 2);

    EXPECT_EQ(level.tilesetFileName, "tiles.png");
    EXPECT_EQ(level.fileName, "Test.txt");
    EXPECT_EQ(level.infoLine, "Demo");
}

TEST(Level, ReadsOutsideTheGridGiveAFreshSolidBounderyBlock)
{
    const Level level = sampleLevel();

    EXPECT_PRED2(sameBlock, level.getBlock(19, 14), stone);
    // Each coordinate needs its own check, made before any index is computed. With 20 columns,
    // (-1, 3) would become index 59, a real cell at the end of row 2, and the INT_MIN pair would
    // overflow.
    for (const auto& [x, y] : {std::pair{20, 0}, {0, 15}, {-1, 3}, {3, -1}, {INT_MIN, INT_MIN}, {INT_MAX, 0}})
        EXPECT_PRED2(sameBlock, level.getBlock(x, y), boundery) << x << "," << y;
}

TEST(Level, WritesOutsideTheGridPrintTheCellAndChangeNothing)
{
    struct Case {
        int x, y;
        const char* message;
    };
    for (const Case& c : {Case{20, 3, "Tried to set block outside level at 20,3\n"},
             Case{-1, 0, "Tried to set block outside level at -1,0\n"},
             Case{0, 15, "Tried to set block outside level at 0,15\n"},
             Case{5, -7, "Tried to set block outside level at 5,-7\n"}}) {
        Level level = sampleLevel();
        EXPECT_EQ(outputOf([&] { level.setBlock(c.x, c.y, LevelBlock("Brick", 1, 1, true, false)); }), c.message);
        EXPECT_TRUE(sameLevel(level, sampleLevel()));
    }
}

TEST(Level, SetBlockStoresACopyInRowMajorOrder)
{
    Level level = sampleLevel();
    LevelBlock block("Brick", 1, 7, false, true);
    EXPECT_EQ(outputOf([&] { level.setBlock(3, 2, block); }), "");
    block.name = "Changed";

    // Row 2, column 3 of a level 20 wide is index 2 * 20 + 3 = 43.
    EXPECT_PRED2(sameBlock, level.blocks[43], LevelBlock("Brick", 1, 7, false, true));
    EXPECT_PRED2(sameBlock, level.getBlock(3, 2), LevelBlock("Brick", 1, 7, false, true));
}

TEST(Level, ChangingAReturnedBlockLeavesTheGridAlone)
{
    const Level level = sampleLevel();
    LevelBlock copy = level.getBlock(19, 14);
    copy.name = "Other";
    copy.solid = false;

    EXPECT_PRED2(sameBlock, level.getBlock(19, 14), stone);
}

TEST(Level, AnEmptyGridHasNoCellInside)
{
    Level level = sampleLevel();
    level.newLevel(0, 0);

    EXPECT_TRUE(level.blocks.empty());
    EXPECT_PRED2(sameBlock, level.getBlock(0, 0), boundery);
    EXPECT_EQ(outputOf([&] { level.setBlock(0, 0, stone); }), "Tried to set block outside level at 0,0\n");
}

// The product of -2 and -3 is 6, so six blocks are made, yet no x is both at least 0 and below -2.
// Bounds must therefore come from width and height, not from the number of blocks.
TEST(Level, BothSizesNegativeMakeCellsButNoneInside)
{
    Level level;
    level.newLevel(-2, -3);

    EXPECT_EQ(level.width, -2);
    EXPECT_EQ(level.height, -3);
    EXPECT_EQ(level.blocks.size(), 6u);
    EXPECT_PRED2(sameBlock, level.getBlock(0, 0), boundery);
    EXPECT_EQ(outputOf([&] { level.setBlock(0, 0, stone); }), "Tried to set block outside level at 0,0\n");
}

TEST(Level, NewLevelOfAnImpossibleSizeThrowsAndLeavesTheLevelAsItWas)
{
    // The limit is 4096 * 4096 = 16,777,216 cells, and 1 x 16,777,217 is one over it. INT_MAX
    // squared wraps to 1 in 32 bits, so the product needs a wider type. The pairs with a zero
    // width show that a side over the limit is refused even when the product is 0.
    for (const auto& [width, height] : {std::pair{-1, 5}, {5, -1}, {4097, 4096}, {1, 4096 * 4096 + 1},
             {10000, 10000}, {INT_MAX, INT_MAX}, {INT_MIN, 1}, {0, 4096 * 4096 + 1}, {0, INT_MAX}}) {
        Level level = sampleLevel();
        EXPECT_THROW(level.newLevel(width, height), std::length_error) << width << "," << height;

        // The size has to be refused before any field or cell is touched.
        EXPECT_TRUE(sameLevel(level, sampleLevel()));
    }
}

TEST(Level, TileRectIsTheCellsPixelsAt32PerTile)
{
    const Level level;
    // Each cell index is multiplied by 32, so (3, 2) starts at (96, 64). The level has no cells,
    // and a negative column still gives a rectangle: the grid's bounds play no part.
    EXPECT_EQ(level.getTileRect(3, 2), sf::IntRect(96, 64, 32, 32));
    EXPECT_EQ(level.getTileRect(0, 0), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(level.getTileRect(-1, 4), sf::IntRect(-32, 128, 32, 32));
}
