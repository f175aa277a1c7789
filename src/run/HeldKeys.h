#pragma once

#include "objects/Controller.h"
#include "run/RunInput.h"

#include <optional>

// The keys the player's movement reads, fixed for one update: read once from
// the game's input, so that what its run keeps is exactly what moved the
// player, or played back from a run with what step mode let its player do.
class HeldKeys final : public Controller {
public:
    HeldKeys() = default;
    // The keys as the game's input has them now.
    static HeldKeys now();
    // One update of a run as it was played.
    static HeldKeys recorded(const RunInput& input);

    bool left() const override { return leftHeld; }
    bool right() const override { return rightHeld; }
    bool down() const override { return downHeld; }
    bool stepKey() const override { return stepKeyHeld; }
    std::optional<bool> recordedMove() const override { return moved; }

private:
    HeldKeys(bool left, bool right, bool down, bool stepKey);

    bool leftHeld = false;
    bool rightHeld = false;
    bool downHeld = false;
    bool stepKeyHeld = false;
    std::optional<bool> moved;
};
