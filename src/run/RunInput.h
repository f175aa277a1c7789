#pragma once

#include <cstdint>

// What the player's movement took in one update: the keys it reads, the
// jumps that Space presses made before the update, and whether step mode let
// it move. A run is these, update by update, and the movement being exact,
// playing them again through the same code moves a player exactly as they
// moved the one who played them.
struct RunInput {
    bool left = false;
    bool right = false;
    bool down = false;
    int jumps = 0;     // Space presses handled since the update before; at most maxJumps are kept
    bool moves = true; // false: step mode held the player in place

    static constexpr int maxJumps = 15;

    // One byte: the keys, whether it moves, then the jumps.
    std::uint8_t packed() const;
    static RunInput unpacked(std::uint8_t byte);

    bool operator==(const RunInput& other) const
    {
        return left == other.left && right == other.right && down == other.down && jumps == other.jumps
            && moves == other.moves;
    }
};
