#pragma once

#include <optional>

// The held keys a moving object's update reads: Left, Right and Down steer
// the player, the step key U advances step mode. An object reads the
// keyboard's unless it is handed another: a run played again hands in the
// keys it recorded.
class Controller {
public:
    virtual bool left() const = 0;
    virtual bool right() const = 0;
    virtual bool down() const = 0;
    virtual bool stepKey() const = 0;

    // Whether this update moves, when that was settled already: a recorded
    // run knows what step mode let its player do, so its replay neither reads
    // nor changes the step key's state that the game's own player goes by.
    // Nothing: step mode's gate decides.
    virtual std::optional<bool> recordedMove() const { return std::nullopt; }

protected:
    ~Controller() = default;
};
