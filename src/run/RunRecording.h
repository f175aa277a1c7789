#pragma once

#include "run/PlayerState.h"
#include "run/RunInput.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A run as it was played: the player as it was when the run started, and
// what its movement took in each update until the goal. Its length in
// updates is the run's time.
struct RunRecording {
    PlayerState start;
    std::vector<RunInput> inputs;

    // An hour of the game's updates, at 16 ms each.
    static constexpr int updatesPerHour = 3600 * 1000 / 16;
    // The longest run kept and read back as a best run: six hours, about 16
    // MB of inputs, where a file of a few words could ask for gigabytes.
    static constexpr int longestRun = 6 * updatesPerHour;

    int updates() const { return static_cast<int>(inputs.size()); }

    // The inputs as words "hh" (one update's byte in hex) or "hh*n" (n
    // updates alike), a held key being many updates alike.
    std::string inputsText() const;
    // Exactly `count` inputs, or nothing: the words are counted as they are
    // read, and no more than `count` inputs are ever made.
    static std::optional<std::vector<RunInput>> inputsFromText(const std::string& text, std::size_t count);
};
