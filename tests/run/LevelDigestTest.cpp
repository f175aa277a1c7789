/*
 * Checks that a level's digest changes with its cells' contents, their order and the level's
 * shape, and that the digest LevelMarks keeps while listening to a document equals the one
 * LevelDigest::of works out from the whole level. LevelMarks is added as a listener before the
 * first edit, and every later change goes through the document. The whole-level digest is the
 * reference after each step.
 */
#include "run/LevelDigest.h"

#include "editor/Brush.h"
#include "editor/LevelDocument.h"
#include "level/Level.h"
#include "run/KeptDigest.h"
#include "run/LevelMarks.h"
#include "support/Painting.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The arguments are the name, the picture's column and row, solid and platform; the cases below
// change them one at a time.
const LevelBlock block("Block", 0, 0, true, false);
const LevelBlock plank("Platform", 0, 3, false, true);

Level mixedLevel(int width, int height)
{
    Level level;
    level.newLevel(width, height);
    // In a wide level every fifth cell of a row is set, shifted from row to row: x = 0, 5, 10 in
    // row 0 and 1, 6, 11 in row 1. Block and plank take turns, (0, 0) being a plank and (5, 0) a
    // block, so neighbouring rows differ.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x * 7 + y * 3) % 5 == 0)
                level.setBlock(x, y, (x + y) % 2 ? block : plank);
    return level;
}

TEST(LevelDigest, EveryChangeARunCouldMeetGivesAnotherDigest)
{
    struct Case {
        const char* what;
        std::function<void(Level&)> change;
    };
    const std::vector<Case> cases = {
        {"a name", [](Level& l) { l.setBlock(2, 1, LevelBlock("Blocks", 0, 0, true, false)); }},
        {"a name's bytes moved to the next cell",
            [](Level& l) {
                l.setBlock(0, 0, LevelBlock("ab", 0, 0, false, false));
                l.setBlock(1, 0, LevelBlock("c", 0, 0, false, false));
            }},
        {"the picture's column", [](Level& l) { l.setBlock(2, 1, LevelBlock("Block", 1, 0, true, false)); }},
        {"the picture's row", [](Level& l) { l.setBlock(2, 1, LevelBlock("Block", 0, 1, true, false)); }},
        {"the top bit of two cells' rows, which a weak mix cancels",
            [](Level& l) {
                // INT32_MIN has only its top bit set, and the row was 0 before. Two such
                // differences add up to 0 in 32 bits, and xor to 0 as well.
                l.setBlock(1, 1, LevelBlock("Block", 0, INT32_MIN, true, false));
                l.setBlock(3, 1, LevelBlock("Block", 0, INT32_MIN, true, false));
            }},
        {"solid", [](Level& l) { l.setBlock(2, 1, LevelBlock("Block", 0, 0, false, false)); }},
        {"platform", [](Level& l) { l.setBlock(2, 1, LevelBlock("Block", 0, 0, true, true)); }},
        {"two rows swapped",
            [](Level& l) {
                for (int x = 0; x < l.width; ++x) {
                    // A copy, because the next line overwrites the cell it came from.
                    const LevelBlock top = l.getBlock(x, 0);
                    l.setBlock(x, 0, l.getBlock(x, 2));
                    l.setBlock(x, 2, top);
                }
            }},
        {"the same cells in another shape", [](Level& l) { l.width = 3, l.height = 8; }},
    };
    // Every cell "Block" but two, so that a swap or a reshape moves cells that differ.
    Level base;
    // 24 cells, as many as the 3 by 8 shape of the last case needs.
    base.newLevel(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            base.setBlock(x, y, block);
    // One odd cell in row 0 and another in row 2, the two rows that are swapped.
    base.setBlock(0, 0, plank);
    base.setBlock(5, 2, LevelBlock("Empty", 0, 0, false, false));
    const std::uint64_t before = LevelDigest::of(base);
    EXPECT_EQ(LevelDigest::of(base), before) << "the same level, the same digest";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so its one change alone must alter the digest.
        Level changed = base;
        c.change(changed);
        EXPECT_NE(LevelDigest::of(changed), before);
    }
}

// The digest kept from what the document tells, after each of a run of edits.
TEST(LevelDigest, TheKeptDigestFollowsEveryKindOfEdit)
{
    std::ostringstream quiet;
    Level level;
    LevelDocument document(level, quiet);
    LevelMarks marks(document.level());
    document.addListener(marks);
    const CellClip cells(1, 1, {block});
    const auto paintRow = [&](int y) {
        // The region's bounds span the row but only even columns are added: 6 cells of 12. The
        // width is read at each call, since the steps resize the level.
        CellRegion everyOther(CellRect{{0, y}, {document.level().width, 1}});
        for (int x = 0; x < document.level().width; x += 2)
            everyOther.add({x, y});
        document.paint(Paint::over(cells, BrushKind::Covers::Anything, everyOther));
    };
    struct Step {
        const char* what;
        std::function<void()> edit;
    };
    // The steps build on each other, so their order matters. From 12 by 9 the resizes give 13 by
    // 9, 13 by 8 and 14 by 8; the undos go back to 13 by 8 and 13 by 9, and the redo takes the top
    // row away again.
    const std::vector<Step> steps = {
        {"a level put in place", [&] { document.replace(mixedLevel(12, 9)); }},
        {"a stroke's cells", [&] {
             paintCell(document, Brush(), {3, 4});
             paintCell(document, Brush(), {4, 4});
             paintCell(document, Brush(), {4, 5});
             document.endStroke();
         }},
        {"cells across a row", [&] { paintRow(8); }},
        {"a column added at the left", [&] { document.resize(1, 0, true); }},
        {"a row taken away at the top", [&] { document.resize(0, -1, true); }},
        {"a column added at the right", [&] { document.resize(1, 0, false); }},
        {"undo", [&] { document.undo(); }},
        {"undo of a resize", [&] { document.undo(); }},
        {"redo", [&] { document.redo(); }},
        {"a new level", [&] { document.newLevel(5, 3); }},
        {"undo of the new level", [&] { document.undo(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(marks.digest(), LevelDigest::of(document.level()));
    }
}

TEST(LevelDigest, ALevelLargeEnoughForThreadsHasTheDigestOfOneThread)
{
    // Rows hashed on several threads, once at first and again after an edit of every row.
    const Level large = mixedLevel(1024, (KeptDigest::cellsForThreads * 4) / 1024);
    std::ostringstream quiet;
    Level level;
    LevelDocument document(level, quiet);
    LevelMarks marks(document.level());
    document.addListener(marks);
    document.replace(large);
    EXPECT_EQ(marks.digest(), LevelDigest::of(large));
    CellRegion everyRow(CellRect{{0, 0}, {large.width, large.height}});
    // One cell in each row, along a diagonal that wraps at the width, so no row's earlier hash can
    // simply be kept.
    for (int y = 0; y < large.height; ++y)
        everyRow.add({y % large.width, y});
    document.paint(Paint::over(CellClip(1, 1, {block}), BrushKind::Covers::Anything, everyRow));
    EXPECT_EQ(marks.digest(), LevelDigest::of(document.level()));
    // Shows that the painting changed the level; without it the check above could pass with a
    // digest that never moved.
    EXPECT_NE(marks.digest(), LevelDigest::of(large));
}

} // namespace
