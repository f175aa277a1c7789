/*
 * Checks the text form of a copied block of cells in both directions. Text goes through
 * ClipText::read, which gives either a clip or a refusal sentence, and the cells are compared with
 * what Level::read makes of the same text, so the level reader is the measure of what a paste
 * gives. ClipText::write is checked by reading its text again and by one full expected text. The
 * last test pairs malformed texts with the exact refusal each one gets.
 */
#include "editor/ClipText.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A clip's text as a level file of two cells: `first`, then a plain crate.
std::string twoCellText(const std::string& first, const std::string& lineEnd = "\n")
{
    // Each cell ends in a colon, the last one of the row too, so `first` must come without one:
    // "Grass,1,2,t,f" gives the row "Grass,1,2,t,f:Block,4,4,t,f:".
    return "2,1" + lineEnd + "info" + lineEnd + "tiles.png" + lineEnd + first + ":Block,4,4,t,f:" + lineEnd;
}

// What the level reader makes of a text: the cells a paste must give.
std::vector<LevelBlock> readerCells(const std::string& text)
{
    Level level;
    std::istringstream in(text);
    // ASSERT_TRUE cannot stand here, since it returns without a value and this function returns
    // one. A failed read is recorded and the caller's check of the cell count stops the test.
    EXPECT_TRUE(level.read(in, "clip.txt"));
    return level.blocks;
}

TEST(ClipText, EveryBlockTextTheReaderTakesReadsAsTheReaderReadsItAndComesBackTheSame)
{
    const std::vector<std::string> blocks = {
        "Empty,0,0,f,f",
        "Grass,1,2,t,f",
        "Platform,0,3,f,t",
        "Both,5,5,t,t",
        "Negative,-3,-12,f,f",
        "Large,2147483647,-2147483648,t,f",
        "Signed,+4, 7,t,f",        // a sign and white space before the numbers
        "Trailing,4x,7 tiles,t,f", // the reader stops at the first non-digit
        "Flags,1,1,true,no",       // only "t" is true
        "Extra,1,1,t,f,more,fields",
        "Gaps,,1,,1,,t,,f",        // empty fields are dropped
        "A name with spaces,2,2,f,f",
        "Blé,3,3,f,f",             // UTF-8
    };
    for (const std::string& block : blocks) {
        for (const std::string lineEnd : {"\n", "\r\n"}) {
            SCOPED_TRACE(block + (lineEnd == "\n" ? " (\\n)" : " (\\r\\n)"));
            const std::string text = twoCellText(block, lineEnd);
            const ClipText::Read read = ClipText::read(text);
            // The clip is dereferenced from here on, so a refusal has to end the test, with its
            // reason in the failure message.
            ASSERT_TRUE(read.clip) << read.refusal;
            EXPECT_EQ(read.clip->size(), sf::Vector2i(2, 1));
            const std::vector<LevelBlock> expected = readerCells(text);
            // Guards the indexing in the loop below.
            ASSERT_EQ(expected.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_TRUE(sameBlock(read.clip->cells()[i], expected[i])) << i;
            // Written and read again: the same cells.
            const ClipText::Read again = ClipText::read(ClipText::write(*read.clip, "info", "tiles.png"));
            ASSERT_TRUE(again.clip) << again.refusal;
            EXPECT_TRUE(*again.clip == *read.clip);
        }
    }
}

TEST(ClipText, ACopyIsTheLevelTextOfItsCells)
{
    const LevelBlock grass("Grass", 1, 2, true, false);
    const LevelBlock dirt("Dirt", 1, 1, true, false);
    // The cells are listed row by row: the first four are row 0, and index 4 is cell 0,1. The
    // default LevelBlock is written as "Empty,0,0,f,f".
    const CellClip clip(4, 2, {grass, grass, grass, grass, LevelBlock(), dirt, dirt, LevelBlock()});
    EXPECT_EQ(ClipText::write(clip, ClipText::infoLine("Test.txt", {3, 5}), "tiles.png"),
        "4,2\n"
        "Cells copied from Test.txt at 3,5\n"
        "tiles.png\n"
        "Grass,1,2,t,f:Grass,1,2,t,f:Grass,1,2,t,f:Grass,1,2,t,f:\n"
        "Empty,0,0,f,f:Dirt,1,1,t,f:Dirt,1,1,t,f:Empty,0,0,f,f:\n");
}

TEST(ClipText, AnythingButAWholeLevelTextIsRefusedWithItsReason)
{
    // The two lines that follow the size line. A case puts its own size before them and its cells
    // after them, so it differs from a whole text in one place.
    const std::string rows = "info\ntiles.png\n";
    const std::string crate = "Block,4,4,t,f:";
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;
    };
    // Rows and cells are counted from 0 in the refusals. In "a missing row" the crates fill rows 0
    // and 1, the blank line is row 2 with 0 cells, and the crate after it does not make up for
    // that. In the case of too many cells, 5000 x 5000 is 25000000, above the 16777216 allowed,
    // and this is reported although the text is also far too short.
    const std::vector<Case> cases = {
        {"nothing", "", "the clipboard holds no level text"},
        {"a word", "hello", "the clipboard holds no level text"},
        {"a sentence with a number", "3 little pigs, 2 wolves\n", "the clipboard holds no level text"},
        {"a signed size", "+2,1\n" + rows + crate + crate + "\n", "the clipboard holds no level text"},
        {"no rows", "0,1\n" + rows, "the clipboard holds no level text"},
        {"a header alone", "2,1", "the clipboard's level text ends after its header"},
        {"too short for its size", "3,3\n" + rows + crate + "\n",
            "the clipboard's text is too short for a level of 3 x 3 cells"},
        {"a short row", "2,2\n" + rows + crate + crate + "\n" + crate + "\n" + crate + "\n",
            "row 1 of the clipboard's level has 1 cell, not 2"},
        {"a long row", "2,1\n" + rows + crate + crate + crate + "\n",
            "row 0 of the clipboard's level has more than 2 cells"},
        {"a missing row", "1,3\n" + rows + crate + "\n" + crate + "\n" + "\n" + crate,
            "row 2 of the clipboard's level has 0 cells, not 1"},
        {"an extra row", "1,1\n" + rows + crate + "\n\n" + crate + "\n",
            "the clipboard's level has more than 1 row"},
        {"an unreadable block", "2,1\n" + rows + crate + "Stone,x,1,t,f:\n",
            "cell 1,0 of the clipboard's level is no block: Stone,x,1,t,f"},
        {"a block of four fields", "2,1\n" + rows + "Stone,1,1,t:" + crate + "\n",
            "cell 0,0 of the clipboard's level is no block: Stone,1,1,t"},
        {"more cells than a level may have", "5000,5000\n" + rows + crate + "\n",
            "the clipboard's level of 5000 x 5000 cells is larger than a level may be (16777216 cells)"},
        {"a size past any int", "99999999999,1\n" + rows, "the clipboard holds no level text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClipText::Read read = ClipText::read(c.text);
        // A refused text gives no clip at all, not even the rows read before the fault.
        EXPECT_FALSE(read.clip);
        EXPECT_EQ(read.refusal, c.refusal);
    }
    // Blank lines after the rows are no rows.
    EXPECT_TRUE(ClipText::read("1,1\n" + rows + crate + "\n\n \r\n").clip);
}

} // namespace
