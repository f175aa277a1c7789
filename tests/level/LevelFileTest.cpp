/*
 * Checks how a level is read from its text format and written back, through strings, real files
 * and a stream that fails part-way. Many tests go through readText, which feeds a string to
 * Level::read and returns both the verdict and what was printed to standard output. Tests of
 * refused input start from previousLevel() and compare with a fresh copy of it, so a size, text or
 * block changed before the refusal shows up. Randomized tests either compare the reader with the
 * split-based one in `reference`, or write generated levels and read them back.
 */
#include "level/Level.h"

#include "level/LevelExpectations.h"
#include "level/ReferenceReader.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <list>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
// The verdict and the output are kept apart because a read can succeed and still print: a block
// that cannot be parsed is reported, yet the load returns true.
struct ReadResult {
    bool loaded;
    std::string output;
};

// The caller passes its own level, so it chooses what the level holds beforehand and can inspect
// it afterwards. `name` ends up in level.fileName and in parse messages, so expectations on either
// must use "Test.txt" unless another name is given.
ReadResult readText(Level& level, const std::string& text, const std::string& name = "Test.txt")
{
    std::istringstream in(text);
    // GoogleTest allows one capture of standard output at a time, so no caller may have its own
    // capture open here. GetCapturedStdout below ends this one.
    testing::internal::CaptureStdout();
    const bool loaded = level.read(in, name);
    return {loaded, testing::internal::GetCapturedStdout()};
}

// A 2 x 1 grid: a default block, then one with tile 4,4 and the flags true, false. It has the form
// a save writes, a colon after each block and a line feed after the row, so a saved file can be
// compared with it byte for byte.
const std::string exampleText = "2,1\nDemo\ntiles.png\nEmpty,0,0,f,f:Block,4,4,t,f:\n";

// One row line in a level `width` cells wide reads, messages included, as
// the split-based reader reads it.
::testing::AssertionResult readsAsSplittingWould(const std::string& line, int width)
{
    // The grid must exist before reference::row fills it from the line; the messages that reader
    // would print come back as the return value.
    Level expected;
    expected.newLevel(width, 1);
    const std::string expectedOutput = reference::row(expected, line);

    Level level;
    // With a height of 1 the line is the only row, so it must not contain a line feed.
    // reference::row is given no file name, so its messages can only match if they use readText's
    // default one.
    const ReadResult result = readText(level, std::to_string(width) + ",1\ni\nt\n" + line + "\n");

    if (!result.loaded)
        return ::testing::AssertionFailure() << "did not load " << testing::PrintToString(line);
    if (result.output != expectedOutput)
        return ::testing::AssertionFailure() << "printed " << testing::PrintToString(result.output) << " instead of "
                                             << testing::PrintToString(expectedOutput) << " for "
                                             << testing::PrintToString(line);
    // Only columns inside the width are compared. For a width of 0 the loop does not run, and the
    // verdict and the messages decide alone.
    for (int x = 0; x < width; ++x)
        if (!sameBlock(level.getBlock(x, 0), expected.getBlock(x, 0)))
            return ::testing::AssertionFailure() << "column " << x << " of " << testing::PrintToString(line);
    return ::testing::AssertionSuccess();
}

// A fails-after-N-bytes input, like a disk that stops answering mid-file.
class FailingInput : public std::streambuf {
public:
    // Takes the text by value and moves it into the member, so the buffer owns the bytes it serves
    // and the caller's string may go away.
    explicit FailingInput(std::string text) : text(std::move(text))
    {
        // `this->` is needed: the bare name is the parameter, which has been moved from. The read
        // pointers refer to this object's own string, so changing that string, or copying the
        // object, would leave them pointing at the wrong memory.
        setg(this->text.data(), this->text.data(), this->text.data() + this->text.size());
    }

protected:
    // Called when the text is used up, where an ordinary buffer would signal end of file. Stream
    // functions such as std::getline catch the exception and set badbit, which lets a reader tell
    // a broken input from one that simply ended.
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string text;
};
}

TEST(LevelFile, SplitDropsEmptyPiecesAndTrimsNothing)
{
    struct Case {
        std::string text;
        std::list<std::string> pieces;
    };
    // Leading, trailing and doubled separators yield no empty pieces, so ":a::b:" gives just "a"
    // and "b", while spaces around a piece stay. The last case needs the `s` suffix: a plain
    // literal would be cut at its NUL byte.
    const std::vector<Case> cases = {
        {"", {}},
        {":", {}},
        {":::", {}},
        {"a", {"a"}},
        {"a:b", {"a", "b"}},
        {":a::b:", {"a", "b"}},
        {" a : b ", {" a ", " b "}},
        {"Empty,0,0,f,f:Block,4,4,t,f:", {"Empty,0,0,f,f", "Block,4,4,t,f"}},
        {"a\0b:c"s, {"a\0b"s, "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Level::split(c.text, ':'), c.pieces) << testing::PrintToString(c.text);
    // Only the separator passed in splits; with a comma, the colon stays inside "b:c".
    EXPECT_EQ(Level::split("a,b:c", ','), (std::list<std::string>{"a", "b:c"}));
}

TEST(LevelFile, LoadsTheExampleFileAndSavesTheSameBytes)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    writeFile(path, exampleText);
    // Starting from a filled 2 x 2 level shows that a load replaces the grid and the texts; the
    // block count of 2 below would fail if old cells remained.
    Level level = previousLevel();

    testing::internal::CaptureStdout();
    ASSERT_TRUE(level.load(path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.height, 1);
    EXPECT_EQ(level.infoLine, "Demo");
    EXPECT_EQ(level.tilesetFileName, "tiles.png");
    EXPECT_EQ(level.fileName, path);
    ASSERT_EQ(level.blocks.size(), 2u);
    EXPECT_PRED2(sameBlock, level.getBlock(0, 0), LevelBlock());
    EXPECT_PRED2(sameBlock, level.getBlock(1, 0), LevelBlock("Block", 4, 4, true, false));

    // A second path, so that the fileName check below can tell a save that records its target from
    // one that does not.
    const std::string savedPath = dir.file("Saved.txt");
    ASSERT_TRUE(level.save(savedPath));
    EXPECT_EQ(readFile(savedPath), exampleText);
    EXPECT_EQ(level.fileName, path) << "a save does not record the name it wrote to";
}

TEST(LevelFile, AFullSizedLevelLoadsAndSavesBackByteForByte)
{
    // The pattern shifts by one column per row, so neighbouring rows differ and a row read into
    // its neighbour's place would be noticed.
    std::string text = "20,15\nA level\nart/tiles.png\n";
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 20; ++x)
            text += (x + y) % 3 == 0 ? "Block,4,4,t,f:" : (x % 5 == 0 ? "Platform,1,0,f,t:" : "Empty,0,0,f,f:");
        text += "\n";
    }
    Level level;

    const ReadResult result = readText(level, text);

    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.output, "");
    // At column 10, row 1 the sum 11 leaves 2 when divided by 3, so the cell is no Block; 10 is a
    // multiple of 5, so it is a Platform.
    EXPECT_PRED2(sameBlock, level.getBlock(10, 1), LevelBlock("Platform", 1, 0, false, true));
    EXPECT_EQ(textOf(level), text);
}

TEST(LevelFile, AFileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    TempDir dir;
    const std::string path = dir.file("missing.txt");
    Level level = previousLevel();

    testing::internal::CaptureStdout();
    EXPECT_FALSE(level.load(path));
    // The message names the path as it was given and ends in a line feed. It is the only thing the
    // failed load may leave behind.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file '" + path + "'\n");
    EXPECT_TRUE(sameLevel(level, previousLevel()));
}

TEST(LevelFile, HeaderSizes)
{
    struct Case {
        std::string header;
        int width, height;
    };
    // Each number is read from the front of its field: white space and a sign are accepted, then
    // digits up to the first other character. So "4.9" gives 4 and "0x9" gives 0. A lone "12"
    // serves as both width and height, and a third field is ignored. The "\r" case becomes a CR LF
    // line end once the line feed is added.
    const std::vector<Case> cases = {
        {"20,15", 20, 15},
        {"12", 12, 12},
        {" 20, 15", 20, 15},
        {"\t7,\v8", 7, 8},
        {"20px,15 rows", 20, 15},
        {"3,4,5", 3, 4},
        {"+3,-0", 3, 0},
        {"0003,0x9", 3, 0},
        {"4.9,2", 4, 2},
        {"0,7", 0, 7},
        {"20,15\r", 20, 15},
    };
    for (const Case& c : cases) {
        // A new level for each case, so a size left by the case before cannot pass for the one
        // expected.
        Level level = previousLevel();
        const ReadResult result = readText(level, c.header + "\ni\nt\n");
        EXPECT_TRUE(result.loaded) << c.header;
        EXPECT_EQ(result.output, "") << c.header;
        EXPECT_EQ(level.width, c.width) << c.header;
        EXPECT_EQ(level.height, c.height) << c.header;
        EXPECT_EQ(level.fileName, "Test.txt") << c.header;
    }
}

TEST(LevelFile, AHeaderThatCannotBeReadOrMadeLeavesTheLevelAsItWasSilently)
{
    // For 2147483647 x 2147483647 the number of cells, 4611686014132420609, does not fit in 32
    // bits and would wrap around to 1 there, which looks like a tiny level. It must be refused all
    // the same. One negative size makes the product negative: -5 x 3 and 5 x -3 both give -15.
    const std::vector<std::string> texts = {
        "",                           // an empty file
        "\n",                         // an empty header line
        "x,15\ni\nt\n",               // no digit in the width
        "15,x\ni\nt\n",               // no digit in the height
        ",15\ni\nt\n",                // nothing before the comma
        "15,\ni\nt\n",                // nothing after it
        "- 3,3\ni\nt\n",              // a sign must be followed by a digit
        "2147483648,1\ni\nt\n",       // beyond a 32-bit number
        "1,-2147483649\ni\nt\n",      // beyond it on the negative side
        "99999999999999999999,1\n",   // far beyond it
        "10000,10000\ninfo\ntiles.png\n", // more cells than any level may have
        "0,999999999\ni\nt\n",          // no cells, but more rows than any level may have
        "2147483647,2147483647\n",
        "-5,3\ni\nt\nA,1,1,t,f:\n",   // a negative number of cells
        "5,-3\ni\nt\n",
    };
    for (const std::string& text : texts) {
        Level level = previousLevel();
        const ReadResult result = readText(level, text);
        EXPECT_FALSE(result.loaded) << testing::PrintToString(text);
        EXPECT_EQ(result.output, "") << testing::PrintToString(text);
        EXPECT_TRUE(sameLevel(level, previousLevel())) << testing::PrintToString(text);
    }
}

TEST(LevelFile, AnOversizedHeaderInARealFileFailsWithTheLevelAsItWas)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    // The same refusal reached through load. The file does exist, so the message about a file that
    // could not be opened must not appear, and nothing else may be printed either.
    writeFile(path, "10000,10000\ninfo\ntiles.png\n");
    Level level = previousLevel();

    testing::internal::CaptureStdout();
    EXPECT_FALSE(level.load(path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(sameLevel(level, previousLevel()));
}

// The reader prints nothing for a header it cannot use, but tells its
// caller why, so that the game can say it and keep the file from a save.
TEST(LevelFile, ALoadTellsWhyAFileThatIsThereWasNotRead)
{
    struct Case {
        std::string text;
        bool loaded;
        std::string refusal;
    };
    // The common tail of each size refusal; the cases put the offending width and height in front.
    // 4096 x 4096 is 16777216, so 4097 x 4096 = 16781312 is over by one column of 4096 cells,
    // while 0 x 999999999 has no cells and is refused for its rows.
    const std::string overCap = " cells, is not one a level may have (at most 16777216 cells, 4096 x 4096)";
    const std::vector<Case> cases = {
        {"2,1\ni\nt\nEmpty,0,0,f,f:Block,4,4,t,f:\n", true, ""},
        {"2,1\ni\nt\nBlock,x,4,t,f:\n", true, ""}, // a block it cannot read is no reason
        {"", false, ""},                             // no level yet: nothing to keep
        {"\n", false, "its first line is no width,height header"},
        {"x,15\ni\nt\n", false, "its first line is no width,height header"},
        {"\x1b]0;PWNED\x07\ni\nt\n", false, "its first line is no width,height header"},
        {"10000,10000\ninfo\ntiles.png\n", false, "its size, 10000 x 10000" + overCap},
        {"4097,4096\ni\nt\n", false, "its size, 4097 x 4096" + overCap},
        {"0,999999999\ni\nt\n", false, "its size, 0 x 999999999" + overCap},
        {"-5,3\ni\nt\n", false, "its size, -5 x 3" + overCap},
    };
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        writeFile(path, c.text);
        Level level = previousLevel();
        // Filled beforehand because load must overwrite it in every case: after a successful load
        // or an empty file it has to be the empty string, not an old reason.
        std::string refusal = "left over";
        testing::internal::CaptureStdout();
        EXPECT_EQ(level.load(path, ReaderOptions(), refusal), c.loaded);
        // The output is dropped, since the case with an unreadable block does print, but the
        // capture still has to be closed before the next round opens another.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(refusal, c.refusal);
    }

    // One missing is no refusal: the reader's own line says it.
    std::string refusal = "left over";
    Level level;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(level.load(dir.file("Missing.txt"), ReaderOptions(), refusal));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file '" + dir.file("Missing.txt") + "'\n");
    EXPECT_EQ(refusal, "");
}

// The largest level's grid (about 800 MB) where the memory left is far less:
// the level stays as it was, and the reason says so.
TEST(LevelFile, ALevelTooLargeForTheMemoryLeftIsRefusedSayingSo)
{
    if (!addressSpaceCanBeLimited)
        GTEST_SKIP() << "AddressSanitizer cannot run under a limit of the address space";
    TempDir dir;
    const std::string path = dir.file("Big.txt");
    // Exactly the largest size allowed, so the size check lets it pass and only the allocation of
    // the grid can fail.
    writeFile(path, "4096,4096\ni\nt\nBlock,4,4,t,f:\n");
    // In this style the child process starts the test program afresh and runs this test again up
    // to the statement below, instead of continuing from a fork. The temporary directory and the
    // file are therefore made again in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The limit of 64 MiB is set inside the child, so the other tests keep their memory. The child
    // can only answer through its exit code: 0 if the load failed, the level is unchanged and the
    // reason matches, otherwise 1. std::_Exit leaves at once, without running destructors or exit
    // handlers.
    EXPECT_EXIT(
        {
            limitAddressSpaceTo(std::size_t{64} << 20);
            Level level = previousLevel();
            std::string refusal;
            const bool loaded = level.load(path, ReaderOptions(), refusal);
            const bool asItWas = sameLevel(level, previousLevel());
            std::_Exit(!loaded && asItWas && refusal == "there is not enough memory for its 4096 x 4096 cells" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(LevelFile, BothSizesNegativeLoadAGridWithNoCellInside)
{
    // -2 times -3 is 6, a cell count within the limit, so this header is accepted although either
    // size alone being negative would be refused. The two blocks in the row have no column to go
    // to and are dropped without a message.
    Level level = previousLevel();
    const ReadResult result = readText(level, "-2,-3\ninfo\ntiles.png\nA,1,1,t,f:B,2,2,t,f:\n");

    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(level.width, -2);
    EXPECT_EQ(level.height, -3);
    // Six blocks are allocated, yet no coordinate lies inside the grid, so they keep their default
    // value and the save below writes no row lines.
    ASSERT_EQ(level.blocks.size(), 6u);
    for (const LevelBlock& block : level.blocks)
        EXPECT_PRED2(sameBlock, block, LevelBlock());
    EXPECT_EQ(textOf(level), "-2,-3\ninfo\ntiles.png\n");
}

TEST(LevelFile, AFileEndingAfterItsHeaderHasEmptyTexts)
{
    struct Case {
        std::string text;
        std::string infoLine, tilesetFileName;
    };
    const std::vector<Case> cases = {
        {"3,2\n", "", ""},
        {"3,2", "", ""},
        {"3,2\ninfo", "info", ""},
        {"3,2\ninfo\n", "info", ""},
        {"3,2\n\n\n", "", ""},
    };
    for (const Case& c : cases) {
        // The old level has both texts set, so a missing line must clear them; "old info"
        // surviving would fail the case.
        Level level = previousLevel();
        const ReadResult result = readText(level, c.text);
        EXPECT_TRUE(result.loaded) << testing::PrintToString(c.text);
        EXPECT_EQ(level.infoLine, c.infoLine) << testing::PrintToString(c.text);
        EXPECT_EQ(level.tilesetFileName, c.tilesetFileName) << testing::PrintToString(c.text);
        ASSERT_EQ(level.blocks.size(), 6u);
        for (const LevelBlock& block : level.blocks)
            EXPECT_PRED2(sameBlock, block, LevelBlock());
    }
}

TEST(LevelFile, PiecesThatCanBeReadAndHowTheirFieldsConvert)
{
    struct Case {
        std::string piece;
        LevelBlock block;
    };
    // Empty fields are dropped before the fields are counted, so "B,,1,,,2,t,,f," still has five,
    // and fields after the fifth are ignored. A flag is true only when its field is exactly "t";
    // "true", "T", "t " and "ft" are all false. In "3\0009" the escape is a NUL byte followed by
    // the digit 9, so the number stops at 3. INT_MIN is written as a subtraction because
    // 2147483648 does not fit in an int.
    const std::vector<Case> cases = {
        {"Block,4,4,t,f", {"Block", 4, 4, true, false}},
        {"Ledge,1,0,f,t", {"Ledge", 1, 0, false, true}},
        {"B,4.5,4,t,t", {"B", 4, 4, true, true}},
        {"B,-1,-1,f,f", {"B", -1, -1, false, false}},
        {"B, 7,\t+8,f,f", {"B", 7, 8, false, false}},
        {"B,007,-0,f,f", {"B", 7, 0, false, false}},
        {"B,0x10,3px,f,f", {"B", 0, 3, false, false}},
        {"B,-2147483648,2147483647,f,f", {"B", -2147483647 - 1, 2147483647, false, false}},
        {"B,1,1,true,T", {"B", 1, 1, false, false}},
        {"B,1,1,t ,ft", {"B", 1, 1, false, false}},
        {" Lead space ,1,2,t,f", {" Lead space ", 1, 2, true, false}},
        {"B,1,2,t,f,extra,more", {"B", 1, 2, true, false}},
        {"B,,1,,,2,t,,f,", {"B", 1, 2, true, false}},
        {"N\0\xff\x80,1,2,t,f"s, {"N\0\xff\x80"s, 1, 2, true, false}},
        {"B,3\0009,1,t,f"s, {"B", 3, 1, true, false}},
    };
    for (const Case& c : cases) {
        Level level;
        // The piece goes in the second column, so it must also be found correctly after another
        // block.
        const ReadResult result = readText(level, "2,1\ni\nt\nEmpty,0,0,f,f:" + c.piece + ":\n");
        EXPECT_TRUE(result.loaded) << testing::PrintToString(c.piece);
        EXPECT_EQ(result.output, "") << testing::PrintToString(c.piece);
        EXPECT_PRED2(sameBlock, level.getBlock(1, 0), c.block) << testing::PrintToString(c.piece);
    }
}

TEST(LevelFile, PiecesThatCannotBeReadAreReportedAndLeftEmpty)
{
    struct Case {
        std::string piece;
        std::string shown; // in the message; the piece itself when empty
    };
    // A piece needs five non-empty fields, and its two numbers must start with a digit after
    // optional white space and sign and fit in 32 bits. In "\0004" the field starts with a NUL
    // byte, so it holds no number even though a 4 follows; the message shows that byte as \x00.
    const std::vector<Case> cases = {
        {"Block,x,4,t,f", ""},
        {"Block,4,x,t,f", ""},
        {"Block,4,4,t", ""},           // four fields
        {",4,4,t,f", ""},              // the empty name is dropped, leaving four
        {"Block,,4,4,t", ""},          // likewise an empty tile number
        {"Block", ""},
        {"Block,+,4,t,f", ""},
        {"Block,- 4,4,t,f", ""},
        {"Block,2147483648,4,t,f", ""},
        {"Block,4,-2147483649,t,f", ""},
        {"Block,4,99999999999999999999,t,f", ""},
        // A terminal reading the message takes no byte of the level for a command.
        {"Block,\0004,4,t,f"s, "Block,\\x004,4,t,f"},
        {"\x1b]0;title\x07,4,4,t", "\\x1b]0;title\\x07,4,4,t"},
    };
    for (const Case& c : cases) {
        const std::string& piece = c.piece;
        Level level;
        // The bad piece sits at column 1 of row 1 with a readable block on each side. Finding C at
        // column 2 shows that an unreadable piece still uses up its column, unlike an empty piece
        // between two colons, which takes none.
        const ReadResult result = readText(level, "3,2\ni\nt\nA,1,1,t,f:\nA,1,1,t,f:" + piece + ":C,3,3,t,t:\n");
        EXPECT_TRUE(result.loaded) << testing::PrintToString(piece);
        EXPECT_EQ(result.output,
            "Could not parse block at 1,1 in file 'Test.txt'\nText: " + (c.shown.empty() ? piece : c.shown) + "\n");
        EXPECT_PRED2(sameBlock, level.getBlock(1, 1), LevelBlock()) << testing::PrintToString(piece);
        EXPECT_PRED2(sameBlock, level.getBlock(2, 1), LevelBlock("C", 3, 3, true, true))
            << "the row goes on after " << testing::PrintToString(piece);
    }
}

TEST(LevelFile, ParseMessagesNameTheFileGivenToLoad)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    writeFile(path, "2,1\ni\nt\nEmpty,0,0,f,f:Block,x,4,t,f:\n");
    Level level;

    testing::internal::CaptureStdout();
    EXPECT_TRUE(level.load(path));
    // Coordinates count from 0 with the column first, so 1,0 is the second block of the first row.
    // The name is the whole path handed to load.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Could not parse block at 1,0 in file '" + path + "'\nText: Block,x,4,t,f\n");
}

TEST(LevelFile, ReadsTheInPlaceWayExactlyAsSplittingWould)
{
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    // The line and the width are drawn from the same generator: an extra draw anywhere changes all
    // the rounds after it.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const std::string line = reference::fieldLine(random);
        // The width is drawn separately from the line, so a line can have more or fewer pieces
        // than the row has columns. The assertion ends the test at the first mismatch, and its
        // message shows the line.
        ASSERT_TRUE(readsAsSplittingWould(line, static_cast<int>(reference::pick(random, 6))));
    }
}

// Most block texts have the shape a save writes, and the reader takes a
// shortcut for that shape: pieces of that shape and ones a character or two
// away from it must still read exactly as splitting would.
TEST(LevelFile, ReadsSavedShapesAndNearMissesExactlyAsSplittingWould)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 5000; ++round) {
        const std::string line = reference::savedShapeLine(random);
        ASSERT_TRUE(readsAsSplittingWould(line, static_cast<int>(reference::pick(random, 7))));
    }
}

TEST(LevelFile, RowsLongShortBlankAndBeyondTheHeight)
{
    // Stray colons do not move blocks to the right: in the fourth row C lands in column 0 and B in
    // column 1. The blank line counts as row 2, which makes the E line row 4, one past the last
    // row of a grid 4 high.
    const std::string text = "3,4\ninfo\ntiles.png\n"
                             "A,1,1,t,f:B,2,2,f,t:C,3,3,t,t:D,4,4,t,f:\n" // a piece too many
                             "A,1,1,t,f:\n"                               // a short row
                             "\n"                                         // a blank row
                             "::C,3,3,t,t::::B,2,2,f,t\n"                 // stray colons, no final one
                             "E,5,5,t,t:\n";                              // beyond the last row
    Level level;
    const ReadResult result = readText(level, text);

    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.output, "");
    const LevelBlock a("A", 1, 1, true, false), b("B", 2, 2, false, true), c("C", 3, 3, true, true), empty;
    const std::vector<std::vector<LevelBlock>> rows = {{a, b, c}, {a, empty, empty}, {empty, empty, empty}, {c, b, empty}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_PRED2(sameBlock, level.getBlock(x, y), rows[y][x]) << x << "," << y;
}

TEST(LevelFile, ABlankLineMovesTheFollowingRowsDownAndDropsTheLast)
{
    Level level;
    const ReadResult result = readText(level, "1,5\ni\nt\nR0,0,0,f,f:\nR1,0,0,f,f:\nR2,0,0,f,f:\n\n"
                                              "R3,0,0,f,f:\nR4,0,0,f,f:\n");

    EXPECT_TRUE(result.loaded);
    // Six lines compete for five rows. The blank one takes row 3 and leaves its default block
    // there, R3 moves to row 4, and R4 would be row 5, so it is dropped silently.
    const std::vector<std::string> names = {"R0", "R1", "R2", "Empty", "R3"};
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(level.getBlock(0, y).name, names[y]) << "row " << y;
}

TEST(LevelFile, MissingRowsStayEmpty)
{
    Level level;
    // Reaching the end of the file before all rows are filled still counts as a successful load,
    // unlike a read error.
    EXPECT_TRUE(readText(level, "2,3\ni\nt\nA,1,1,t,f:A,1,1,t,f:\n").loaded);
    for (int y = 1; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_PRED2(sameBlock, level.getBlock(x, y), LevelBlock()) << x << "," << y;
}

TEST(LevelFile, CarriageReturnsBelongToTheLineEndOnlyBeforeALineFeed)
{
    Level level;
    // The carriage returns right before a line feed vanish, including the one after the header's
    // "2,2"; those inside the info line and inside the name "A\r" are kept as text.
    const ReadResult result = readText(level, "2,2\r\nin\rfo\r\ntiles.png\r\nA\r,1,1,t,t:B,2,2,f,t:\r\nC,3,3,t,t\r");

    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.infoLine, "in\rfo");
    EXPECT_EQ(level.tilesetFileName, "tiles.png");
    EXPECT_PRED2(sameBlock, level.getBlock(0, 0), LevelBlock("A\r", 1, 1, true, true));
    EXPECT_PRED2(sameBlock, level.getBlock(1, 0), LevelBlock("B", 2, 2, false, true));
    // The last line has no line feed, so its carriage return is part of the platform field.
    EXPECT_PRED2(sameBlock, level.getBlock(0, 1), LevelBlock("C", 3, 3, true, false));
}

TEST(LevelFile, ALastLineWithoutALineEndIsRead)
{
    Level level;
    // The last block has neither a closing colon nor a line feed after it; the end of the input
    // ends both the piece and the row.
    EXPECT_TRUE(readText(level, "2,1\ni\nt\nA,1,1,t,f:B,2,2,t,t").loaded);
    EXPECT_PRED2(sameBlock, level.getBlock(0, 0), LevelBlock("A", 1, 1, true, false));
    EXPECT_PRED2(sameBlock, level.getBlock(1, 0), LevelBlock("B", 2, 2, true, true));
}

TEST(LevelFile, NulAndHighBytesPassThroughUnchanged)
{
    // The `s` suffix keeps the bytes after each NUL. A hex escape takes in every hex digit that
    // follows it, so the letters after \x01, \xff and \x80 must stay outside 0-9 and a-f, or they
    // would become part of the escape.
    const std::string text = "1,1\nin\0fo\xfe\nti\xffles\n\x01N\0a\x80me,1,2,t,f:\n"s;
    Level level;

    ASSERT_TRUE(readText(level, text).loaded);
    EXPECT_EQ(level.infoLine, "in\0fo\xfe"s);
    EXPECT_EQ(level.tilesetFileName, "ti\xffles");
    EXPECT_EQ(level.getBlock(0, 0).name, "\x01N\0a\x80me"s);
    EXPECT_EQ(textOf(level), text);
}

TEST(LevelFile, AMegabyteLineIsReadWhole)
{
    // 1 << 20 is 1048576 bytes, in one case all in a single name and in the other spread over a
    // great many pieces.
    const std::string longName(1 << 20, 'n');
    std::string manyPieces;
    for (int i = 0; manyPieces.size() < (1u << 20); ++i)
        manyPieces += "P" + std::to_string(i) + ",1,1,f,f:";
    Level level;

    ASSERT_TRUE(readText(level, "3,2\ni\nt\n" + longName + ",1,2,t,f:\n" + manyPieces + "\n").loaded);
    EXPECT_EQ(level.getBlock(0, 0).name, longName);
    EXPECT_EQ(level.getBlock(0, 1).name, "P0");
    // The row has three columns, so P0 to P2 are stored and the thousands of pieces after them are
    // dropped without disturbing the load.
    EXPECT_EQ(level.getBlock(2, 1).name, "P2");
}

TEST(LevelFile, AReadErrorPartWayFailsKeepingTheRowsReadSoFar)
{
    // The text stops inside the line for row 1, so the error strikes after row 0 is complete. The
    // buffer is declared before the stream, which only points to it and must not outlive it.
    FailingInput failing("2,3\ni\nt\nA,1,1,t,f:A,1,1,t,f:\nB,2,2,t,f:");
    std::istream in(&failing);
    Level level = previousLevel();

    testing::internal::CaptureStdout();
    EXPECT_FALSE(level.read(in, "Test.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Once the header is accepted the old level is gone: new size, file name and finished rows
    // stay even though the read returns false. Row 2 was never reached and holds default blocks.
    // Nothing is asserted about row 1, the interrupted one.
    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.height, 3);
    EXPECT_EQ(level.fileName, "Test.txt");
    EXPECT_PRED2(sameBlock, level.getBlock(1, 0), LevelBlock("A", 1, 1, true, false));
    EXPECT_PRED2(sameBlock, level.getBlock(0, 2), LevelBlock());
}

TEST(LevelFile, SavesTheExactFormat)
{
    Level level;
    level.newLevel(3, 2);
    level.infoLine = "Demo level";
    level.tilesetFileName = "tiles.png";
    level.setBlock(1, 0, LevelBlock("Block", 4, 4, true, false));
    // The smallest int must come out as -2147483648, sign included, and the names below keep their
    // spaces.
    level.setBlock(2, 0, LevelBlock("Ledge", -1, -2147483647 - 1, false, true));
    level.setBlock(0, 1, LevelBlock(" Both ", 10, 2147483647, true, true));

    EXPECT_EQ(textOf(level), "3,2\nDemo level\ntiles.png\n"
                             "Empty,0,0,f,f:Block,4,4,t,f:Ledge,-1,-2147483648,f,t:\n"
                             " Both ,10,2147483647,t,t:Empty,0,0,f,f:Empty,0,0,f,f:\n");
}

TEST(LevelFile, SavingAnEmptyGridWritesOnlyTheThreeHeaderLines)
{
    Level level;
    level.infoLine = "info";
    level.tilesetFileName = "tiles.png";
    EXPECT_EQ(textOf(level), "0,0\ninfo\ntiles.png\n");
    // newLevel changes the grid but leaves the info line and the tileset name, as the expected
    // text shows. With no rows nothing follows the header, whereas 0 x 2 still writes a line feed
    // for each of its two empty rows.
    level.newLevel(4, 0);
    EXPECT_EQ(textOf(level), "4,0\ninfo\ntiles.png\n");
    level.newLevel(0, 2);
    EXPECT_EQ(textOf(level), "0,2\ninfo\ntiles.png\n\n\n");
}

TEST(LevelFile, RandomLevelsComeBackUnchanged)
{
    std::mt19937 random(7);
    auto number = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Any byte but the two separators and the line feed.
    auto text = [&](int length) {
        // Unwanted bytes are redrawn rather than replaced, so the result has exactly `length`
        // bytes. A comma or colon would split the name, and a line feed would end the row.
        std::string result;
        while (static_cast<int>(result.size()) < length) {
            const char c = static_cast<char>(number(0, 255));
            if (c != ',' && c != ':' && c != '\n')
                result += c;
        }
        return result;
    };
    // The texts are whole lines, so one may not end in what reads as part of a line end.
    auto line = [&](int length) {
        // The result can be shorter than `length`, as trailing carriage returns are cut off. Block
        // names need no such cut: fields and a colon follow them, so a name never touches the line
        // feed.
        std::string result = text(length);
        while (!result.empty() && result.back() == '\r')
            result.pop_back();
        return result;
    };

    for (int round = 0; round < 200; ++round) {
        Level original;
        original.newLevel(number(0, 12), number(0, 12));
        original.infoLine = line(number(0, 20));
        original.tilesetFileName = line(number(0, 20));
        // sameLevel compares file names too, and readText loads under this one.
        original.fileName = "Test.txt";
        // Names have at least one byte because an empty one would be dropped as an empty field,
        // leaving four and making the block unreadable. The tile number drawn from INT_MIN to
        // INT_MAX covers the whole range a block can hold.
        for (int y = 0; y < original.height; ++y)
            for (int x = 0; x < original.width; ++x)
                original.setBlock(x, y, LevelBlock(text(number(1, 24)), number(INT_MIN, INT_MAX),
                                            number(-40, 40), number(0, 1) == 1, number(0, 1) == 1));
        const std::string saved = textOf(original);

        Level loaded;
        const ReadResult result = readText(loaded, saved);

        ASSERT_TRUE(result.loaded);
        ASSERT_EQ(result.output, "");
        ASSERT_TRUE(sameLevel(loaded, original)) << "round " << round;
        // Writing the loaded level again must give the same bytes, which also catches a difference
        // in the text that sameLevel does not look at.
        ASSERT_EQ(textOf(loaded), saved) << "round " << round;
    }
}

TEST(LevelFile, ASavedFileLoadsBackToTheSameLevel)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    Level original;
    original.newLevel(5, 4);
    original.infoLine = "made by hand";
    original.tilesetFileName = "tiles.png";
    // Set to the path in advance because load records it and sameLevel compares it; the save
    // itself leaves fileName alone.
    original.fileName = path;
    original.setBlock(4, 3, LevelBlock("Block", 4, 4, true, false));
    original.setBlock(0, 2, LevelBlock("Platform", 3, 0, false, true));

    // A single capture spans the save and the load, so both have to be silent.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(original.save(path));
    Level loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_TRUE(sameLevel(loaded, original));
    EXPECT_EQ(readFile(path), textOf(original));
}
