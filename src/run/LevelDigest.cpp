#include "run/LevelDigest.h"

#include "level/Level.h"

#include <cstdio>

namespace {
// 64-bit FNV-1a: enough to tell an edited level from its old self; nobody
// forges a level to take over another's best time.
class Fnv {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 0x100000001b3ULL;
        }
    }
    void add(std::int64_t number) { add(&number, sizeof number); }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ULL;
};
}

std::uint64_t LevelDigest::of(const Level& level)
{
    Fnv fnv;
    fnv.add(level.width);
    fnv.add(level.height);
    for (const LevelBlock& block : level.blocks) {
        // The name's length first, so that no two cells' bytes run into each other alike.
        fnv.add(static_cast<std::int64_t>(block.name.size()));
        fnv.add(block.name.data(), block.name.size());
        const std::uint64_t picture = static_cast<std::uint32_t>(block.tileX)
            | static_cast<std::uint64_t>(static_cast<std::uint32_t>(block.tileY)) << 32;
        fnv.add(&picture, sizeof picture);
        const unsigned char flags = static_cast<unsigned char>((block.solid ? 2 : 0) | (block.platform ? 1 : 0));
        fnv.add(&flags, 1);
    }
    return fnv.value();
}

std::string LevelDigest::text(std::uint64_t digest)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}
