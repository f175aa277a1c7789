#pragma once

#include <cstdint>
#include <string>

class Level;

// A digest of what a run plays on: the grid's size and every cell (name,
// picture, flags). An edited level has another one, so its best time starts
// afresh; the info line and the tileset's name play no part in a run.
class LevelDigest {
public:
    static std::uint64_t of(const Level& level);
    // Sixteen hex digits, as the records keep it.
    static std::string text(std::uint64_t digest);
};
