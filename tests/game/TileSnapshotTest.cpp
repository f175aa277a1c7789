/*
 * Takes a snapshot of some cells of a level, changes the level and asks whether the snapshot still
 * matches. What counts is the level's size and the picture of each cell taken; other cells, names
 * and flags do not.
 */
#include "game/TileSnapshot.h"

#include "level/EditHistory.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Cells next to each other in a row or a column always differ in picture, so a snapshot that mixed
// up neighbours would not pass unseen.
Level patterned()
{
    Level level;
    level.newLevel(12, 8);
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            level.setBlock(x, y, LevelBlock("Block", (x + y) % 4, y % 3, true, false));
    return level;
}

struct Change {
    const char* what;
    std::function<void(Level&)> make;
    bool stillMatches;
};

class TileSnapshotAfter : public ::testing::TestWithParam<Change> {
};

// Taken of columns 2 to 7 and rows 1 to 4 of the patterned level.
TEST_P(TileSnapshotAfter, MatchesOnlyWhileEveryPictureTakenIsTheSame)
{
    Level level = patterned();
    // A span's end is not part of it: {2, 8} is columns 2 to 7 and {1, 5} is rows 1 to 4.
    const TileSnapshot snapshot = TileSnapshot::of(level, CellSpan{2, 8}, CellSpan{1, 5});
    // Without a match before the change, a mismatch after it would prove nothing.
    ASSERT_TRUE(snapshot.matches(level));
    GetParam().make(level);
    EXPECT_EQ(snapshot.matches(level), GetParam().stillMatches) << GetParam().what;
}

// Resized to 11 x 8 or 12 x 9, the level still has all the columns and rows taken, yet the match
// ends because the size differs.
INSTANTIATE_TEST_SUITE_P(Changes, TileSnapshotAfter,
    ::testing::Values(Change{"nothing", [](Level&) {}, true},
        Change{"another picture inside", [](Level& l) { l.setBlock(4, 2, LevelBlock("Block", 9, 9, true, false)); }, false},
        Change{"another picture at the first cell", [](Level& l) { l.setBlock(2, 1, LevelBlock()); }, false},
        Change{"another picture at the last cell", [](Level& l) { l.setBlock(7, 4, LevelBlock()); }, false},
        Change{"only the column of the picture", [](Level& l) {
                   // The cell's picture is (0, 0) by the pattern, as (5 + 3) % 4 and 3 % 3 are
                   // both 0; it becomes (1, 0).
                   LevelBlock block = l.getBlock(5, 3);
                   ++block.tileX;
                   l.setBlock(5, 3, block);
               }, false},
        Change{"only the row of the picture", [](Level& l) {
                   // Here (0, 0) becomes (0, 1), so a comparison of columns alone would miss it.
                   LevelBlock block = l.getBlock(5, 3);
                   ++block.tileY;
                   l.setBlock(5, 3, block);
               }, false},
        Change{"another picture just outside", [](Level& l) {
                   // One cell beyond each side: left of column 2, right of column 7, above row 1
                   // and below row 4.
                   l.setBlock(1, 1, LevelBlock());
                   l.setBlock(8, 4, LevelBlock());
                   l.setBlock(4, 0, LevelBlock());
                   l.setBlock(4, 5, LevelBlock());
               }, true},
        Change{"the name and the flags, the picture kept", [](Level& l) {
                   // The new name and flags go in with tileX and tileY untouched, so the cell
                   // looks the same to the snapshot.
                   LevelBlock block = l.getBlock(4, 2);
                   block.name = "Other";
                   block.solid = false;
                   block.platform = true;
                   l.setBlock(4, 2, block);
               }, true},
        Change{"a column fewer", [](Level& l) { EditHistory().resize(l, -1, 0); }, false},
        Change{"a row more", [](Level& l) { EditHistory().resize(l, 0, 1); }, false},
        Change{"the same size made anew, every cell the same", [](Level& l) {
                   // The copy has to come before newLevel, which makes the cells anew. Putting the
                   // blocks back shows that the match rests on what the cells hold, not on the
                   // level having been left alone.
                   const Level copy = l;
                   l.newLevel(12, 8);
                   l.blocks = copy.blocks;
               }, true}));

TEST(TileSnapshotTest, OfNoCellsMatchesALevelOfTheSameSize)
{
    Level level = patterned();
    // The column span is empty, so no picture is compared and only the size counts: the change at
    // (0, 0) goes unnoticed, the 3 x 3 level does not.
    const TileSnapshot snapshot = TileSnapshot::of(level, CellSpan{}, CellSpan{0, 8});
    level.setBlock(0, 0, LevelBlock());
    EXPECT_TRUE(snapshot.matches(level));
    level.newLevel(3, 3);
    EXPECT_FALSE(snapshot.matches(level));
    EXPECT_FALSE(TileSnapshot().matches(Level())) << "a snapshot never taken matches no level";
}

}
