#pragma once

#include "run/PlayerState.h"
#include "run/RunInput.h"

#include <optional>
#include <string>
#include <vector>

// A run as it was played: the player as it was when the run started, and
// what its movement took in each update until the goal. Its length in
// updates is the run's time.
struct RunRecording {
    PlayerState start;
    std::vector<RunInput> inputs;

    int updates() const { return static_cast<int>(inputs.size()); }

    // The inputs as words "hh" (one update's byte in hex) or "hh*n" (n
    // updates alike), a held key being many updates alike.
    std::string inputsText() const;
    static std::optional<std::vector<RunInput>> inputsFromText(const std::string& text);
};
