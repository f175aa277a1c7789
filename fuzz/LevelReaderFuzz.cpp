// Feeds arbitrary bytes to the level reader as a level file, then checks that
// a level the reader accepted survives save -> load -> save unchanged.
//
// It goes through read and write, the stream halves that load and save
// themselves call once the file is open: the parsing is the same, without
// a file system round trip per input.
//
// The reader spreads its rows over as many threads as
// QUILLHOP_READER_THREADS says (unset or 0: every core), in blocks of a
// single row, so that an input of a few rows is read by several threads.
// Spread over more than one, every input is read on one thread too, and
// both reads must agree: result, level and messages.

#include "StringBuffer.h"
#include "level/Level.h"
#include "level/ReaderOptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace {

// The name the messages give; a successful read records it as the level's fileName.
const std::string inputName = "fuzz-input.txt";

// The reader's messages, kept to compare the two reads of an input rather
// than printed: thousands of inputs a second would spend most of their
// time writing them.
class CapturedOutput {
public:
    CapturedOutput() : saved(std::cout.rdbuf(&captured)) {}
    ~CapturedOutput() { std::cout.rdbuf(saved); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string_view text() const { return captured.text(); }
    std::string take() { return captured.take(); }
    void clear() { captured.clear(); }

private:
    StringBuffer captured;
    std::streambuf* saved;
};

ReaderOptions spreadFromEnvironment()
{
    const char* const threads = std::getenv("QUILLHOP_READER_THREADS");
    return ReaderOptions{threads ? std::atoi(threads) : 0, 1};
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "level reader fuzz: %s\n", what.c_str());
    std::abort();
}

// Text for a message, with control bytes made visible (a lone "\r" is the usual suspect).
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Reads bytes where they are: a string stream would copy every input (and
// every save read back) first. One for the run: a stream made per read
// costs a locale of its own.
class BytesBuffer : public std::streambuf {
public:
    void point(std::string_view text)
    {
        // The get area is only read from; streambuf just has no const kind.
        char* const begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

bool load(Level& level, std::string_view text, ReaderOptions options)
{
    static BytesBuffer bytes;
    static std::istream in(&bytes);
    bytes.point(text);
    in.clear();
    return level.read(in, inputName, options);
}

std::string_view save(const Level& level, StringBuffer& buffer)
{
    buffer.clear();
    static std::ostream out(nullptr);
    out.rdbuf(&buffer); // clears the stream's state too
    level.write(out);
    if (!out)
        fail("writing a level failed");
    return buffer.text();
}

void checkCellCount(const Level& level, const char* when)
{
    const std::int64_t expected = static_cast<std::int64_t>(level.width) * level.height;
    if (static_cast<std::int64_t>(level.blocks.size()) != expected)
        fail(std::string(when) + ": " + std::to_string(level.blocks.size()) + " blocks for a " +
            std::to_string(level.width) + " x " + std::to_string(level.height) + " level");
}

// A whole-line text that can't be written as it is: a line feed ends the line
// early, and a carriage return at its end becomes, with the writer's line
// feed, a CR LF line end that the reader drops. The reader leaves such a CR
// in place when the input had "\r\r\n", or a last line ending in "\r".
bool holdsLineEnd(const std::string& text)
{
    return text.find('\n') != std::string::npos || (!text.empty() && text.back() == '\r');
}

// Only texts like these can come back from the text format; anything else
// is expected to change, so the round trip is not checked for it.
bool survivesRoundTrip(const Level& level)
{
    if (holdsLineEnd(level.infoLine) || holdsLineEnd(level.tilesetFileName))
        return false;
    // Byte by byte: find_first_of would search the three of them once per
    // byte of every name, through the sanitizer's memchr.
    const auto separator = [](char c) { return c == ',' || c == ':' || c == '\n'; };
    for (const LevelBlock& block : level.blocks) {
        if (block.name.empty() || std::any_of(block.name.begin(), block.name.end(), separator))
            return false;
    }
    return true;
}

std::string describe(const LevelBlock& block)
{
    return "(" + quoted(block.name) + "," + std::to_string(block.tileX) + "," + std::to_string(block.tileY) + "," +
        (block.solid ? "t" : "f") + "," + (block.platform ? "t" : "f") + ")";
}

void checkSame(const Level& first, const Level& second, const std::string& when)
{
    const auto differs = [&](const std::string& what) { fail(when + ": " + what); };
    if (first.width != second.width || first.height != second.height)
        differs("size changed from " + std::to_string(first.width) + "," + std::to_string(first.height) + " to " +
            std::to_string(second.width) + "," + std::to_string(second.height));
    if (first.infoLine != second.infoLine)
        differs("info line changed from " + quoted(first.infoLine) + " to " + quoted(second.infoLine));
    if (first.tilesetFileName != second.tilesetFileName)
        differs("tileset name changed from " + quoted(first.tilesetFileName) + " to " + quoted(second.tilesetFileName));
    if (first.fileName != second.fileName)
        differs("file name changed from " + quoted(first.fileName) + " to " + quoted(second.fileName));
    if (first.blocks.size() != second.blocks.size())
        differs("cell count changed");
    for (std::size_t i = 0; i < first.blocks.size(); ++i) {
        const LevelBlock& a = first.blocks[i];
        const LevelBlock& b = second.blocks[i];
        if (!sameBlock(a, b))
            differs("block " + std::to_string(i) + " changed from " + describe(a) + " to " + describe(b));
    }
}

// A level that was there before the load: a failed load must leave it whole.
Level previousLevel()
{
    Level level;
    level.newLevel(3, 2);
    level.setBlock(1, 1, LevelBlock("Block", 4, 4, true, false));
    level.infoLine = "previous";
    level.tilesetFileName = "previous.png";
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CapturedOutput output;
    static const ReaderOptions spread = spreadFromEnvironment();
    static const Level previous = previousLevel();
    static StringBuffer firstBuffer;
    static StringBuffer secondBuffer;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    output.clear();
    Level first = previous;
    const bool loaded = load(first, input, spread);
    checkCellCount(first, "after load");
    if (spread.threads != 1) {
        const std::string messages = output.take();
        Level alone = previous;
        if (load(alone, input, ReaderOptions{1, 1}) != loaded)
            fail("one thread and several read the input with different results");
        checkSame(alone, first, "read on one thread and on several");
        if (output.text() != messages)
            fail("one thread printed " + quoted(std::string(output.text())) + ", several " + quoted(messages));
    }
    // Reading from memory can only fail at the header (or by running out
    // of memory, which the fuzzer's malloc limit turns into a crash
    // first), and a failed header must leave the old level whole.
    if (!loaded) {
        checkSame(previous, first, "after a failed load");
        return 0;
    }
    if (!survivesRoundTrip(first))
        return 0;
    if (first.fileName != inputName)
        fail("a successful load did not record its file name");

    const std::string_view firstSave = save(first, firstBuffer);
    Level second;
    if (!load(second, firstSave, spread))
        fail("a saved level did not load back");
    checkCellCount(second, "after loading a saved level");
    checkSame(first, second, "after saving and loading again");
    if (save(second, secondBuffer) != firstSave)
        fail("saving the reloaded level wrote different bytes");
    return 0;
}
