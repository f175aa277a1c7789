/*
 * Checks LevelBlock as a plain value: what a default one holds, that construction keeps its
 * arguments unchanged, and that copies share nothing with their source.
 */
#include "level/LevelBlock.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

TEST(LevelBlock, DefaultIsAnEmptyBlockWithNoPictureAndNoFlags)
{
    const LevelBlock block;
    EXPECT_PRED2(sameBlock, block, LevelBlock("Empty", 0, 0, false, false));
}

TEST(LevelBlock, StoresEachOfTheFiveValuesInItsOwnFieldUnclamped)
{
    // The smallest 32-bit int is written as a subtraction because 2147483648 alone does not fit an
    // int.
    const LevelBlock block("Platform", -3, -2147483647 - 1, false, true);
    EXPECT_EQ(block.name, "Platform");
    EXPECT_EQ(block.tileX, -3);
    EXPECT_EQ(block.tileY, -2147483647 - 1);
    EXPECT_FALSE(block.solid);
    EXPECT_TRUE(block.platform);
}

TEST(LevelBlock, CopiesAreIndependentOfTheirOriginal)
{
    // A name too long for the small-string buffer, so a shared buffer would show.
    const LevelBlock original("A block name that does not fit a short string", 4, 4, true, false);

    LevelBlock constructed(original);
    LevelBlock assigned;
    assigned = original;
    // Pointers let the loop change the two copies themselves; a list of blocks would hold further
    // copies.
    for (LevelBlock* copy : {&constructed, &assigned}) {
        copy->name[0] = 'X';
        copy->tileX = 9;
        copy->solid = false;
        copy->platform = true;
    }

    EXPECT_PRED2(sameBlock, original,
        LevelBlock("A block name that does not fit a short string", 4, 4, true, false));
    // Proves the writes reached a copy, so the unchanged original means something.
    EXPECT_EQ(constructed.name[0], 'X');
}
