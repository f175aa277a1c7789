#include "run/LevelDigest.h"

#include "level/Level.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// A word at a time: a byte at a time, the digest of a 4096 x 4096 level took
// half a second. Each step (xor, an odd multiplier, a right shift) maps the
// hash one to one, so a single changed word always changes the result, and
// the shift carries the high bits down to where the next multiply spreads them.
class WordHash {
public:
    void add(std::uint64_t word)
    {
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 31;
    }
    void add(const char* bytes, std::size_t size)
    {
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            add(word);
        }
        if (size == 0)
            return;
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes, size);
        add(tail);
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ULL;
};
}

std::uint64_t LevelDigest::row(const Level& level, int y)
{
    WordHash hash;
    const std::size_t first = level.indexOf(0, y);
    for (std::size_t i = first; i < first + static_cast<std::size_t>(level.width); ++i) {
        const LevelBlock& block = level.blocks[i];
        // The name's length first, so that no two cells' bytes run into each other alike.
        hash.add(block.name.size());
        hash.add(block.name.data(), block.name.size());
        hash.add(static_cast<std::uint32_t>(block.tileX) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(block.tileY)) << 32);
        hash.add(static_cast<std::uint64_t>((block.solid ? 2 : 0) | (block.platform ? 1 : 0)));
    }
    return hash.value();
}

std::uint64_t LevelDigest::ofRows(int width, int height, const std::vector<std::uint64_t>& rows)
{
    WordHash hash;
    hash.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)));
    hash.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(height)));
    for (const std::uint64_t row : rows)
        hash.add(row);
    return hash.value();
}

std::uint64_t LevelDigest::of(const Level& level)
{
    std::vector<std::uint64_t> rows;
    rows.reserve(static_cast<std::size_t>(std::max(level.height, 0)));
    for (int y = 0; y < level.height; ++y)
        rows.push_back(row(level, y));
    return ofRows(level.width, level.height, rows);
}

std::string LevelDigest::text(std::uint64_t digest)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}
