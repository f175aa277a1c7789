// Feeds arbitrary bytes to Level::load as a level file, then checks that a
// level the reader accepted survives save -> load -> save unchanged.
//
// The file goes through the real load and save, by name, in the temporary
// folder (scripts/fuzz points TMPDIR at a tmpfs so this costs no disk).

#include "level/Level.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <streambuf>
#include <string>

#include <unistd.h>

namespace {

// The reader prints two lines per unparsable block; thousands of inputs a
// second would spend most of their time writing them.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// One file per process, so parallel fuzzing jobs don't read each other's input.
class Scratch {
public:
    Scratch()
        : path((std::filesystem::temp_directory_path() / ("quillhop-reader-" + std::to_string(getpid()) + ".txt"))
                   .string()),
          savedCout(std::cout.rdbuf(&null))
    {
    }
    ~Scratch()
    {
        std::cout.rdbuf(savedCout);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string path;

private:
    NullBuffer null;
    std::streambuf* savedCout;
};

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "level reader fuzz: %s\n", what.c_str());
    std::abort();
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        fail("could not write the input to " + path);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("could not read back " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void checkCellCount(const Level& level, const char* when)
{
    const std::int64_t expected = static_cast<std::int64_t>(level.width) * level.height;
    if (static_cast<std::int64_t>(level.blocks.size()) != expected)
        fail(std::string(when) + ": " + std::to_string(level.blocks.size()) + " blocks for a " +
            std::to_string(level.width) + " x " + std::to_string(level.height) + " level");
}

bool holdsLineEnd(const std::string& text)
{
    return text.find('\n') != std::string::npos;
}

// Only names like these can come back from the text format; anything else
// is expected to change, so the round trip is not checked for it.
bool survivesRoundTrip(const Level& level)
{
    if (holdsLineEnd(level.infoLine) || holdsLineEnd(level.tilesetFileName))
        return false;
    for (const LevelBlock& block : level.blocks) {
        if (block.name.empty() || block.name.find_first_of(",:\n") != std::string::npos)
            return false;
    }
    return true;
}

std::string describe(const LevelBlock& block)
{
    return "(" + block.name + "," + std::to_string(block.tileX) + "," + std::to_string(block.tileY) + "," +
        (block.solid ? "t" : "f") + "," + (block.platform ? "t" : "f") + ")";
}

void checkSame(const Level& first, const Level& second)
{
    if (first.width != second.width || first.height != second.height)
        fail("size changed from " + std::to_string(first.width) + "," + std::to_string(first.height) + " to " +
            std::to_string(second.width) + "," + std::to_string(second.height));
    if (first.infoLine != second.infoLine)
        fail("info line changed from '" + first.infoLine + "' to '" + second.infoLine + "'");
    if (first.tilesetFileName != second.tilesetFileName)
        fail("tileset name changed from '" + first.tilesetFileName + "' to '" + second.tilesetFileName + "'");
    if (first.fileName != second.fileName)
        fail("file name changed from '" + first.fileName + "' to '" + second.fileName + "'");
    if (first.blocks.size() != second.blocks.size())
        fail("cell count changed");
    for (std::size_t i = 0; i < first.blocks.size(); ++i) {
        const LevelBlock& a = first.blocks[i];
        const LevelBlock& b = second.blocks[i];
        if (a.name != b.name || a.tileX != b.tileX || a.tileY != b.tileY || a.solid != b.solid ||
            a.platform != b.platform)
            fail("block " + std::to_string(i) + " changed from " + describe(a) + " to " + describe(b));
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
    static Scratch scratch;
    const std::string& path = scratch.path;

    writeFile(path, data, size);
    std::string firstSave;
    {
        Level first = previousLevel();
        const bool loaded = first.load(path);
        checkCellCount(first, "after load");
        if (!loaded || !survivesRoundTrip(first))
            return 0;
        if (first.fileName != path)
            fail("a successful load did not record its file name");

        // The file has been read and closed: saving over it keeps one file per process.
        if (!first.save(path))
            fail("saving a loaded level failed");
        firstSave = readFile(path);

        Level second;
        if (!second.load(path))
            fail("a saved level did not load back");
        checkCellCount(second, "after loading a saved level");
        checkSame(first, second);
        if (!second.save(path))
            fail("saving a reloaded level failed");
    }
    if (readFile(path) != firstSave)
        fail("saving the reloaded level wrote different bytes");
    return 0;
}
