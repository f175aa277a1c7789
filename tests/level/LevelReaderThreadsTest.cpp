// The reader spread over threads reads every text exactly as the plainest
// reader does, on one thread, on two or on every core: the same grid, the
// same messages in the same order, the same result, and the stream left in
// the same state, also when the stream fails part way or throws under its
// exception mask.

#include "level/Level.h"
#include "level/LevelExpectations.h"
#include "level/ReferenceReader.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <ios>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

struct Spread {
    const char* name;
    ReaderOptions options;
};

void PrintTo(const Spread& spread, std::ostream* out)
{
    *out << spread.name;
}

// Blocks of a single row, so that a level of a few rows is spread over
// several threads, or of a few cells, so that a block holds several rows.
const std::vector<Spread> spreads = {
    {"OneThread", {1, 1}},
    {"TwoThreads", {2, 1}},
    {"EveryCore", {0, 1}},
    {"EveryCoreBlocksOfFiveCells", {0, 5}},
};

reference::Result readWith(Level& level, std::istream& in, ReaderOptions options)
{
    testing::internal::CaptureStdout();
    reference::Result result;
    result.loaded = level.read(in, "Test.txt", options);
    result.output = testing::internal::GetCapturedStdout();
    return result;
}

// Hands out a text `piece` bytes at a time (one character at a time with no
// buffer at all for 0) and throws, as a disk that stops answering, once
// `failAt` bytes have been handed out.
class ScriptedInput : public std::streambuf {
public:
    ScriptedInput(std::string text, std::size_t failAt, std::size_t piece)
        : text(std::move(text)), failAt(failAt), piece(piece)
    {
    }

protected:
    int_type underflow() override
    {
        if (given >= failAt)
            throw std::runtime_error("read error");
        if (given >= text.size())
            return traits_type::eof();
        if (piece == 0)
            return traits_type::to_int_type(text[given]);
        const std::size_t size = std::min({piece, text.size() - given, failAt - given});
        char* const begin = text.data() + given;
        setg(begin, begin, begin + size);
        given += size;
        return traits_type::to_int_type(*begin);
    }

    int_type uflow() override
    {
        if (piece != 0)
            return std::streambuf::uflow();
        const int_type c = underflow();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            ++given;
        return c;
    }

private:
    std::string text;
    std::size_t failAt;
    std::size_t piece;
    std::size_t given = 0;
};

// A level text of the shapes the format meets: headers that read and ones
// that do not, texts and rows missing or too many, blank rows, carriage
// returns, a last line with or without its line end.
std::string randomText(std::mt19937& random)
{
    const auto pick = [&](std::size_t count) { return reference::pick(random, count); };
    static const std::vector<std::string> oddHeaders = {"", "x,2", " 3", "2", "-2,-1", "0,4", "3,0", "4,99999999",
        "2147483648,1", "+2,\t3"};
    const int width = static_cast<int>(pick(6));
    const int height = static_cast<int>(pick(7));
    std::vector<std::string> lines;
    lines.push_back(pick(5) == 0 ? oddHeaders[pick(oddHeaders.size())]
                                 : std::to_string(width) + "," + std::to_string(height));
    for (std::size_t i = pick(4) == 0 ? pick(3) : 2; i > 0; --i)
        lines.push_back(pick(2) == 0 ? "info" : "tiles.png\r");
    for (std::size_t rows = pick(static_cast<std::size_t>(height) + 3); rows > 0; --rows) {
        switch (pick(6)) {
        case 0: lines.emplace_back(); break;
        case 1: lines.push_back(reference::fieldLine(random)); break;
        default: lines.push_back(reference::savedShapeLine(random)); break;
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || pick(3) != 0)
            text += pick(4) == 0 ? "\r\n" : "\n";
    }
    return text;
}

class LevelReaderThreads : public testing::TestWithParam<Spread> {};

TEST_P(LevelReaderThreads, RowsReadOnAnyThreadExactlyAsSplittingWould)
{
    std::mt19937 random(977);
    for (int round = 0; round < 600; ++round) {
        const int width = static_cast<int>(reference::pick(random, 7));
        const int height = 1 + static_cast<int>(reference::pick(random, 12));
        Level expected;
        expected.newLevel(width, height);
        expected.fileName = "Test.txt";
        expected.infoLine = "i";
        expected.tilesetFileName = "t";
        std::string text = std::to_string(width) + "," + std::to_string(height) + "\ni\nt\n";
        std::string expectedOutput;
        for (int y = 0; y < height; ++y) {
            const std::string line
                = reference::pick(random, 2) == 0 ? reference::fieldLine(random) : reference::savedShapeLine(random);
            expectedOutput += reference::row(expected, line, y);
            text += line + "\n";
        }

        Level level;
        std::istringstream in(text);
        const reference::Result result = readWith(level, in, GetParam().options);

        ASSERT_TRUE(result.loaded) << testing::PrintToString(text);
        ASSERT_EQ(result.output, expectedOutput) << testing::PrintToString(text);
        ASSERT_TRUE(sameLevel(level, expected)) << testing::PrintToString(text);
    }
}

// Over any stream, failing or not, throwing under its exception mask or not.
TEST_P(LevelReaderThreads, ReadsEveryTextAsReadingItLineByLineWould)
{
    const std::vector<std::ios::iostate> masks = {std::ios::goodbit, std::ios::badbit, std::ios::failbit,
        std::ios::eofbit, std::ios::badbit | std::ios::failbit | std::ios::eofbit};
    std::mt19937 random(31337);
    for (int round = 0; round < 1500; ++round) {
        const std::string text = randomText(random);
        const std::size_t failAt = reference::pick(random, 3) == 0 ? reference::pick(random, text.size() + 1)
                                                                    : std::string::npos;
        const std::size_t piece = reference::pick(random, 9);
        const std::ios::iostate mask = masks[reference::pick(random, masks.size())];
        const std::string what = testing::PrintToString(text) + " failing at " + std::to_string(failAt)
            + ", pieces of " + std::to_string(piece) + ", mask " + std::to_string(mask);

        ScriptedInput expectedBuffer(text, failAt, piece);
        std::istream expectedIn(&expectedBuffer);
        expectedIn.exceptions(mask);
        Level expected = previousLevel();
        const reference::Result expectedResult = reference::read(expected, expectedIn, "Test.txt");

        ScriptedInput buffer(text, failAt, piece);
        std::istream in(&buffer);
        in.exceptions(mask);
        Level level = previousLevel();
        const reference::Result result = readWith(level, in, GetParam().options);

        ASSERT_EQ(result.loaded, expectedResult.loaded) << what;
        ASSERT_EQ(result.output, expectedResult.output) << what;
        ASSERT_TRUE(sameLevel(level, expected)) << what;
        ASSERT_EQ(in.rdstate(), expectedIn.rdstate()) << what;
    }
}

// A real file, read from its descriptor on every thread, with unparsable
// pieces spread over its rows.
TEST_P(LevelReaderThreads, LoadsAFileAsOneThreadReadsItsText)
{
    std::mt19937 random(8);
    std::string text = "37,90\nA file\ntiles.png\n";
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 37; ++x)
            text += reference::pick(random, 40) == 0 ? "Block,x,1,t,f:" : "Block,4,4,t,f:Empty,0,0,f,f:";
        text += y % 7 == 0 ? "\r\n" : "\n";
    }
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    writeFile(path, text);
    Level expected;
    std::istringstream in(text);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(expected.read(in, path, ReaderOptions{1, 1}));
    const std::string expectedOutput = testing::internal::GetCapturedStdout();
    ASSERT_NE(expectedOutput, "");

    Level level = previousLevel();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(level.load(path, GetParam().options));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expectedOutput);
    EXPECT_TRUE(sameLevel(level, expected));
}

INSTANTIATE_TEST_SUITE_P(Spreads, LevelReaderThreads, testing::ValuesIn(spreads),
    [](const testing::TestParamInfo<Spread>& info) { return std::string(info.param.name); });

// The descriptor of a folder opens, and reading it fails: as it did through
// a file stream, the load fails at once, silently, the level as it was.
// What is no regular file is refused as it opens, with a line saying why,
// and never read: a pipe in the level's place would hold the game until
// some other program wrote to it.
TEST(LevelReader, AFolderOrAPipeGivenAsTheLevelIsRefusedInALineAndChangesNothing)
{
    TempDir dir;
    const std::string pipe = dir.file("Test.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {dir.path(), pipe}) {
        SCOPED_TRACE(path);
        Level level = previousLevel();

        testing::internal::CaptureStdout();
        EXPECT_FALSE(level.load(path));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not open file '" + path + "'\nReason: it is no regular file\n");
        EXPECT_TRUE(sameLevel(level, previousLevel()));
    }
}

}
