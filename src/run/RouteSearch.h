#pragma once

#include "level/Level.h"
#include "run/PlayerState.h"
#include "run/RunInput.h"

#include <SFML/System/Vector2.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A search for a run from a level's start to a goal, by the player's own
// movement and the level's things (RunReplay), so that a run it finds is one
// a player can make: from each place reached it tries a few ways of holding
// the keys for a few updates, the most promising places first (the updates
// taken, and the fewest still needed running straight across to the flag,
// weighed), keeping each place it reaches unless one like it was kept
// before. It is bounded by a number of places kept, never by time, and
// spreads each batch of places over threads whose results are taken in one
// fixed order: the same level and bound give the same route on any number
// of threads.
//
// Two places are alike when the player's box is within `positionStep`
// pixels, its speed within `speedStep`, its air jump and what blocks it the
// same, and the run has the same checkpoint and the same walkers defeated.
// Where the walkers are and which gems are taken are not told apart: a route
// that needs a walker to have got somewhere by then can be missed (the first
// run to reach a place keeps it, walkers and all), and the search seeks the
// flag, not the gems.
class RouteSearch {
public:
    struct Settings {
        int states = 500000; // at most this many places are kept
        int threads = 0;     // 0: as many as the machine has cores
        int holdUpdates = 4; // each way of holding the keys lasts this many updates
        float positionStep = 4; // places this near (pixels) are alike
        float speedStep = 1;    // speeds this near (pixels an update) are alike
        // How much the updates a place still needs at the least weigh
        // against those it took: 1 finds the quickest route (at this
        // coarseness), more finds one sooner that may be slower.
        float estimateWeight = 2;
    };

    struct Result {
        bool found = false;
        std::vector<RunInput> route; // found: each update's input, the last one reaching the goal
        PlayerState start;           // the player as the route starts
        int states = 0;              // places kept
        bool exhausted = false;      // not found with every place reachable tried
        bool cancelled = false;
        bool hasGoal = false;
        // The player's place of all those reached that came nearest a goal
        // (its box's centre, in cells), or the start on a level without one.
        sf::Vector2i furthest;
        float nearest = 0; // pixels from there to the goal's centre
    };

    // Searches a copy of `level`, so that the original may change meanwhile;
    // the player starts as a run played on it does (`fallback`: without a start cell).
    RouteSearch(const Level& level, sf::Vector2f fallback, Settings settings);

    Result run();
    // From any thread: a run under way ends soon after, cancelled.
    void cancel() { stopAsked = true; }
    // From any thread, while it runs: the places kept so far, out of `bound()`.
    int statesSoFar() const { return kept; }
    int bound() const { return settings.states; }

    // The line that tells a result: "Route found: 23.45 s" or why none was.
    static std::string line(const Result& result);

private:
    Level level;
    sf::Vector2f fallback;
    Settings settings;
    std::atomic<bool> stopAsked{false};
    std::atomic<int> kept{0};
};
