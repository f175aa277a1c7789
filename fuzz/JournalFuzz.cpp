// Feeds arbitrary bytes to the recovery journal's reader as the changes of
// a journal kept on disk, applied to a small base level as --recover applies
// them. Whatever the lines say, the level stays whole (as many cells as its
// size says), and the level they come to, written as a journal of its own
// (the first step of a compaction) and applied to another base, comes back
// cell for cell.

#include "StringBuffer.h"
#include "level/Level.h"
#include "level/LineReader.h"
#include "level/StreamSource.h"
#include "recovery/RecoveryJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "journal fuzz: %s\n", what.c_str());
    std::abort();
}

// Reads bytes where they are, as the level reader's fuzzer does.
class BytesBuffer : public std::streambuf {
public:
    void point(std::string_view text)
    {
        char* const begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

bool apply(Level& level, std::string_view journal)
{
    static BytesBuffer bytes;
    static std::istream in(&bytes);
    bytes.point(journal);
    in.clear();
    StreamSource source(in);
    LineReader lines(source);
    return RecoveryJournal::apply(level, lines);
}

void checkWhole(const Level& level, const char* when)
{
    if (static_cast<std::int64_t>(level.blocks.size()) != static_cast<std::int64_t>(level.width) * level.height)
        fail(std::string(when) + ": " + std::to_string(level.blocks.size()) + " cells for a " + std::to_string(level.width)
            + " x " + std::to_string(level.height) + " level");
}

Level baseLevel()
{
    Level level;
    level.newLevel(5, 3);
    level.infoLine = "base";
    level.tilesetFileName = "tiles.png";
    level.setBlock(1, 2, LevelBlock("Stone", 3, 0, true, false));
    level.setBlock(4, 0, LevelBlock("Platform", 0, 3, false, true));
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Level base = baseLevel();
    static StringBuffer written;
    static std::ostream out(&written);
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    Level level = base;
    apply(level, input);
    checkWhole(level, "after the journal");

    written.clear();
    RecoveryJournal::writeWhole(out, "/levels/fuzz.txt", level);
    const std::string_view whole = written.text();
    // After its two first lines, as a replay reads it.
    std::size_t changes = whole.find('\n');
    changes = whole.find('\n', changes + 1) + 1;
    Level other;
    other.newLevel(2, 2);
    if (!apply(other, whole.substr(changes)))
        fail("the level as a journal of its own was not read back");
    checkWhole(other, "after the level's own journal");
    if (other.width != level.width || other.height != level.height)
        fail("the level's own journal gave another size");
    for (std::size_t i = 0; i < level.blocks.size(); ++i)
        if (!sameBlock(level.blocks[i], other.blocks[i]))
            fail("the level's own journal gave another cell " + std::to_string(i) + ": "
                + Level::blockText(other.blocks[i]) + " for " + Level::blockText(level.blocks[i]));
    return 0;
}
