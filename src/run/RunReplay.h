#pragma once

#include "objects/Player.h"
#include "run/PlayerState.h"
#include "run/LevelThings.h"
#include "run/RunInput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Level;

// A run played from a level's start by the inputs of each update alone,
// through the player's own movement and the level's things, as the game
// plays a run whose first movement key comes at once: the player at rest at
// the start, the things as the level has them. What shows a level
// finishable, and what a search for runs steps through.
//
// A recorded run's file (assets/runs/LEVEL.run) is text: the first line the
// count of updates, the second the inputs as the best runs keep them, a word
// an update in hex ("09": RunInput::packed) or "hh*n" for n updates alike.
class RunReplay {
public:
    // What a run came to: whether it reached a goal, after how many
    // updates, and the gems it took of those the level has.
    struct Outcome {
        bool finished = false;
        bool fellOut = false; // out of the level before any checkpoint: the run would start again
        int updates = 0;
        int gemsTaken = 0;
        int gems = 0;
    };

    // Where a run has got to: enough for a replay of the same level to go on from there.
    struct Point {
        PlayerState player;
        LevelThings::RunState things;
        Outcome outcome;
    };

    // The player at the level's start (the first start cell, else `fallback`), at rest.
    RunReplay(Level& level, sf::Vector2f fallback);

    // One update; false once the run has ended (a goal, or out of the level).
    bool step(const RunInput& input);
    // Every input in turn, until the run ends.
    Outcome play(const std::vector<RunInput>& inputs);
    const Outcome& outcome() const { return result; }
    // What the things did in the last update.
    const LevelThings::Events& lastEvents() const { return events; }
    sf::Vector2f startPosition() const { return start; }
    const Player& player() const { return body; }
    const LevelThings& things() const { return runThings; }

    Point point() const;
    void resume(const Point& point);

    // The time of a level's recorded run, its target, in updates: the run
    // of runs/NAME.run in the folder of the level file NAME.txt (or NAME).
    // Nothing when it has none that can be read, or an empty one.
    static std::optional<int> targetUpdates(const std::string& levelFile);
    // A recorded run's file: a count of updates and a word an update at most.
    static constexpr std::uintmax_t largestRunFile = std::uintmax_t{16} << 20;

    static std::string text(const std::vector<RunInput>& inputs);
    // Nothing from a text that is not one.
    static std::optional<std::vector<RunInput>> fromText(const std::string& text);

private:
    Level& level;
    sf::Vector2f start;
    Player body;
    LevelThings runThings;
    Outcome result;
    LevelThings::Events events;
};
