/*
 * Packs one update's input into a byte and back: four flag bits, then the jumps in the upper four.
 */
#include "run/RunInput.h"

#include <algorithm>

std::uint8_t RunInput::packed() const
{
    // Unclamped, 16 jumps would shift out of the byte and read back as 0.
    const int kept = std::clamp(jumps, 0, maxJumps);
    return static_cast<std::uint8_t>((left ? 1 : 0) | (right ? 2 : 0) | (down ? 4 : 0) | (moves ? 8 : 0) | (kept << 4));
}

RunInput RunInput::unpacked(std::uint8_t byte)
{
    RunInput input;
    input.left = (byte & 1) != 0;
    input.right = (byte & 2) != 0;
    input.down = (byte & 4) != 0;
    input.moves = (byte & 8) != 0;
    input.jumps = byte >> 4;
    return input;
}
