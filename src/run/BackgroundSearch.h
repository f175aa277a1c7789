#pragma once

#include "run/RouteSearch.h"

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// A route search on a thread of its own, beside the game: started on a copy
// of the level, asked how far it has got at each update, and its result
// taken once it has one. Stopping it (or destroying it) waits for the
// thread, which ends within a batch of places.
class BackgroundSearch {
public:
    BackgroundSearch() = default;
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;
    ~BackgroundSearch() { stop(); }

    // A search of `level` as it is now starts; one under way is stopped first.
    void start(const Level& level, sf::Vector2f fallback, RouteSearch::Settings settings);
    // The search under way ends, its result dropped.
    void stop();
    bool running() const { return search != nullptr; }
    // How far it has got, from 0 to 1: the places kept out of its bound.
    float progress() const;
    int statesSoFar() const { return search ? search->statesSoFar() : 0; }
    // The result, once, when the search has ended by itself; it is then no longer running.
    std::optional<RouteSearch::Result> takeResult();

private:
    std::unique_ptr<RouteSearch> search;
    std::thread worker;
    std::mutex guard; // over `done`
    std::optional<RouteSearch::Result> done;
};
