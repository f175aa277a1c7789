#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Level;

// A digest of what a run plays on: the grid's size and every cell (name,
// picture, flags). An edited level has another one, so its best time starts
// afresh; the info line and the tileset's name play no part in a run. It is
// made of one hash a row, so that a kept digest reads again only the rows
// that changed (`KeptDigest`).
class LevelDigest {
public:
    static std::uint64_t of(const Level& level);
    // The hash of row `y`'s cells, left to right.
    static std::uint64_t row(const Level& level, int y);
    // The digest of a level of that size whose rows hash to `rows`, top first.
    static std::uint64_t ofRows(int width, int height, const std::vector<std::uint64_t>& rows);
    // Sixteen hex digits, as the records keep it.
    static std::string text(std::uint64_t digest);
};
