#include "run/RouteSearch.h"

#include "editor/CellText.h"
#include "level/CellNames.h"
#include "run/LevelRun.h"
#include "run/RunReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <thread>
#include <unordered_set>

namespace {
// The ways of holding the keys, in the order a tie between two routes as
// quick is settled: right first, as most levels go that way. A jump is a
// Space press at the first of the hold's updates.
struct Hold {
    bool left;
    bool right;
    bool down;
    bool jump;
};
constexpr Hold holds[] = {
    {false, true, false, false},
    {false, true, false, true},
    {true, false, false, false},
    {true, false, false, true},
    {false, false, false, false},
    {false, false, false, true},
    {false, false, true, false},
    {false, true, true, false},
    {true, false, true, false},
};
constexpr int holdCount = static_cast<int>(sizeof holds / sizeof holds[0]);

bool startsRun(const Hold& hold)
{
    return hold.left || hold.right || hold.down || hold.jump;
}

RunInput inputOf(const Hold& hold, int update)
{
    RunInput input;
    input.left = hold.left;
    input.right = hold.right;
    input.down = hold.down;
    input.jumps = hold.jump && update == 0 ? 1 : 0;
    return input;
}

// Places expanded together: enough to keep every thread busy, few enough
// that the search stays close to the most promising.
constexpr std::size_t batchSize = 512;
// The player's (pixels an update).
constexpr float topRunSpeed = 5;

struct Child {
    RunReplay::Point point;
    std::uint64_t key = 0;
    bool made = false;
    bool finished = false;
    bool ended = false; // out of the level: that run is over
};

std::uint64_t mix(std::uint64_t digest, std::int64_t value)
{
    digest ^= static_cast<std::uint64_t>(value) + 0x9e3779b97f4a7c15ull + (digest << 6) + (digest >> 2);
    return digest;
}

std::int64_t steps(float value, float step)
{
    return static_cast<std::int64_t>(std::floor(value / step));
}

// The player's place as the search tells places apart, with its things' (LevelThings::outcomeDigest).
std::uint64_t keyOf(const Player& player, std::uint64_t things, float positionStep, float speedStep)
{
    std::uint64_t key = things;
    key = mix(key, steps(player.position.x, positionStep));
    key = mix(key, steps(player.position.y, positionStep));
    key = mix(key, steps(player.velocity.x, speedStep));
    key = mix(key, steps(player.velocity.y, speedStep));
    key = mix(key,
        player.doubleJumpUsed | player.blockedDown << 1 | player.blockedLeft << 2 | player.blockedRight << 3
            | player.blockedUp << 4);
    return key;
}

std::vector<sf::Vector2f> goalCentres(const Level& level)
{
    std::vector<sf::Vector2f> centres;
    const float half = Level::tileSize / 2.f;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (level.cellAt(x, y).name == CellNames::goal)
                centres.emplace_back(static_cast<float>(x) * Level::tileSize + half,
                    static_cast<float>(y) * Level::tileSize + half);
    return centres;
}

sf::Vector2f centreOf(const PlayerState& player, sf::Vector2f size)
{
    return player.position + size / 2.f;
}

float distanceToNearest(sf::Vector2f at, const std::vector<sf::Vector2f>& goals)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (const sf::Vector2f goal : goals)
        nearest = std::min(nearest, std::hypot(goal.x - at.x, goal.y - at.y));
    return nearest;
}

// How far across a box of `width` centred at `at` still is from touching the nearest goal.
float horizontalGap(sf::Vector2f at, const std::vector<sf::Vector2f>& goals, float width)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (const sf::Vector2f goal : goals)
        nearest = std::min(nearest, std::max(0.f, std::abs(goal.x - at.x) - (Level::tileSize + width) / 2));
    return nearest;
}

sf::Vector2i cellAt(sf::Vector2f point)
{
    return sf::Vector2i(static_cast<int>(std::floor(point.x / Level::tileSize)),
        static_cast<int>(std::floor(point.y / Level::tileSize)));
}
}

RouteSearch::RouteSearch(const Level& level, sf::Vector2f fallback, Settings settings)
    : level(level), fallback(fallback), settings(settings)
{
}

RouteSearch::Result RouteSearch::run()
{
    Result result;
    kept = 0;
    const int threads = std::max(1, settings.threads > 0 ? settings.threads
                                                          : static_cast<int>(std::thread::hardware_concurrency()));
    const int hold = std::max(1, settings.holdUpdates);
    const std::vector<sf::Vector2f> goals = goalCentres(level);
    result.hasGoal = !goals.empty();
    if (!result.hasGoal)
        return result;
    // One replay a thread, each resumed at the place it expands.
    std::vector<RunReplay> replays(static_cast<std::size_t>(threads), RunReplay(level, fallback));
    const sf::Vector2f size = replays.front().player().getSize();
    // How promising a place is: the updates it took, and the fewest it could
    // still reach a goal in (at the top running speed straight across), weighed.
    const auto estimate = [&](const RunReplay::Point& point) {
        const float across = horizontalGap(centreOf(point.player, size), goals, size.x);
        return static_cast<float>(point.outcome.updates) + settings.estimateWeight * across / topRunSpeed;
    };

    // The places kept: how each was reached from the one before, and where
    // it stands until it is expanded.
    std::vector<int> parent;
    std::vector<std::uint8_t> holdOf;
    std::vector<std::unique_ptr<RunReplay::Point>> points; // none once expanded
    std::unordered_set<std::uint64_t> seen;
    // The next places to expand, the most promising first, the first kept first among equals.
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const auto keep = [&](RunReplay::Point point, int from, int h) {
        const float distance = distanceToNearest(centreOf(point.player, size), goals);
        if (points.empty() || distance < result.nearest) {
            result.nearest = distance;
            result.furthest = cellAt(centreOf(point.player, size));
        }
        const int id = static_cast<int>(points.size());
        parent.push_back(from);
        holdOf.push_back(static_cast<std::uint8_t>(h));
        open.emplace(estimate(point), id);
        points.push_back(std::make_unique<RunReplay::Point>(std::move(point)));
        ++kept;
    };
    const RunReplay::Point start = replays.front().point();
    result.start = start.player;
    const RunReplay& first = replays.front();
    seen.insert(keyOf(first.player(), first.things().outcomeDigest(), settings.positionStep, settings.speedStep));
    keep(start, -1, 0);

    std::optional<int> bestUpdates;
    int bestParent = -1;
    int bestHold = 0;
    bool full = false;
    std::vector<int> batch;
    std::vector<Child> children;
    while (!open.empty() && !bestUpdates && !full) {
        if (stopAsked) {
            result.cancelled = true;
            result.states = kept;
            return result;
        }
        batch.clear();
        while (!open.empty() && batch.size() < batchSize) {
            batch.push_back(open.top().second);
            open.pop();
        }
        if (children.size() < batch.size() * holdCount)
            children.resize(batch.size() * holdCount);
        for (Child& child : children)
            child.made = false;
        const auto expand = [&](int thread) {
            RunReplay& replay = replays[static_cast<std::size_t>(thread)];
            const std::size_t count = batch.size();
            const std::size_t first = count * static_cast<std::size_t>(thread) / static_cast<std::size_t>(threads);
            const std::size_t last = count * static_cast<std::size_t>(thread + 1) / static_cast<std::size_t>(threads);
            for (std::size_t i = first; i < last; ++i) {
                const int id = batch[i];
                for (int h = 0; h < holdCount; ++h) {
                    // The run starts at its first key: the first hold holds one.
                    if (id == 0 && !startsRun(holds[h]))
                        continue;
                    replay.resume(*points[static_cast<std::size_t>(id)]);
                    for (int update = 0; update < hold; ++update)
                        if (!replay.step(inputOf(holds[h], update)))
                            break;
                    Child& child = children[i * holdCount + static_cast<std::size_t>(h)];
                    const RunReplay::Outcome& outcome = replay.outcome();
                    child.finished = outcome.finished;
                    child.ended = outcome.fellOut;
                    child.key = keyOf(
                        replay.player(), replay.things().outcomeDigest(), settings.positionStep, settings.speedStep);
                    // A place like one kept before this batch would be dropped in the merge: only
                    // read here, the set of places seen changes only between batches.
                    if (child.ended || (!child.finished && seen.count(child.key)))
                        continue;
                    child.made = true;
                    child.point = replay.point();
                }
            }
        };
        std::vector<std::thread> workers;
        for (int thread = 1; thread < threads; ++thread)
            workers.emplace_back(expand, thread);
        expand(0);
        for (std::thread& worker : workers)
            worker.join();

        // Taken in their order alone, whichever thread made them.
        for (std::size_t c = 0; c < batch.size() * holdCount; ++c) {
            Child& child = children[c];
            const int from = batch[c / holdCount];
            const int h = static_cast<int>(c % holdCount);
            if (!child.made)
                continue;
            if (child.finished) {
                if (!bestUpdates || child.point.outcome.updates < *bestUpdates) {
                    bestUpdates = child.point.outcome.updates;
                    bestParent = from;
                    bestHold = h;
                }
                continue;
            }
            if (kept >= settings.states) {
                full = true;
                continue;
            }
            if (seen.insert(child.key).second)
                keep(std::move(child.point), from, h);
        }
        // An expanded place is needed no more but for the way to it.
        for (const int id : batch)
            points[static_cast<std::size_t>(id)].reset();
    }
    result.states = kept;
    if (!bestUpdates) {
        result.exhausted = !full;
        return result;
    }

    std::vector<int> chain{bestHold};
    for (int id = bestParent; id > 0; id = parent[static_cast<std::size_t>(id)])
        chain.push_back(holdOf[static_cast<std::size_t>(id)]);
    std::reverse(chain.begin(), chain.end());
    for (const int h : chain)
        for (int update = 0; update < hold; ++update)
            result.route.push_back(inputOf(holds[h], update));
    result.route.resize(static_cast<std::size_t>(*bestUpdates));
    result.found = true;
    return result;
}

std::string RouteSearch::line(const Result& result)
{
    if (result.found)
        return "Route found: " + LevelRun::seconds(static_cast<int>(result.route.size())) + " s";
    if (result.cancelled)
        return "Route search stopped";
    if (!result.hasGoal)
        return "No route found: the level has no flag";
    return "No route found within " + std::to_string(result.states) + " states: the furthest reached "
        + CellText::cell(result.furthest);
}
