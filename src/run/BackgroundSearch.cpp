/*
 * Runs one RouteSearch on a worker thread, which leaves its result in `done` under `guard`;
 * `search` stays set, and running() true, until stop() or takeResult() has joined the thread.
 */
#include "run/BackgroundSearch.h"

#include <algorithm>

void BackgroundSearch::start(const Level& level, sf::Vector2f fallback, RouteSearch::Settings settings)
{
    // Assigning over a thread not yet joined would end the program.
    stop();
    search = std::make_unique<RouteSearch>(level, fallback, settings);
    worker = std::thread([this, running = search.get()] {
        RouteSearch::Result result = running->run();
        const std::lock_guard<std::mutex> lock(guard);
        done = std::move(result);
    });
}

void BackgroundSearch::stop()
{
    if (!search)
        return;
    search->cancel();
    worker.join();
    // Freed only after the join, as the worker uses the search through a plain pointer.
    search.reset();
    const std::lock_guard<std::mutex> lock(guard);
    done.reset();
}

float BackgroundSearch::progress() const
{
    if (!search || search->bound() <= 0)
        return 0;
    return std::min(1.f, static_cast<float>(search->statesSoFar()) / static_cast<float>(search->bound()));
}

std::optional<RouteSearch::Result> BackgroundSearch::takeResult()
{
    std::optional<RouteSearch::Result> result;
    {
        const std::lock_guard<std::mutex> lock(guard);
        result.swap(done);
    }
    if (!result)
        return std::nullopt;
    // Storing the result is the worker's last step, so this wait is short.
    worker.join();
    search.reset();
    return result;
}
