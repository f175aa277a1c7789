#include "editor/FloodFill.h"

#include "level/LevelBlock.h"

#include <vector>

CellRegion FloodFill::regionAt(const Level& level, sf::Vector2i start)
{
    return regionAt(level, start, CellRect{{0, 0}, {level.width, level.height}});
}

CellRegion FloodFill::regionAt(const Level& level, sf::Vector2i start, const CellRect& limit)
{
    return *flood(level, start, limit, std::numeric_limits<std::size_t>::max());
}

std::optional<CellRegion> FloodFill::regionAt(const Level& level, sf::Vector2i start, std::size_t most)
{
    return flood(level, start, CellRect{{0, 0}, {level.width, level.height}}, most);
}

std::optional<CellRegion> FloodFill::flood(const Level& level, sf::Vector2i start, const CellRect& limit, std::size_t most)
{
    const CellRect area = limit.clippedTo(level.width, level.height);
    CellRegion region(area);
    if (!area.contains(start))
        return region;
    const auto blockAt = [&level](int x, int y) -> const LevelBlock& { return level.cellAt(x, y); };
    const LevelBlock clicked = blockAt(start.x, start.y);
    const auto joins = [&](int x, int y) { return !region.contains({x, y}) && sameBlock(blockAt(x, y), clicked); };
    const int left = area.origin.x;
    const int right = area.end().x;

    // Row by row: each seed grows into the whole run of its row, and the
    // rows above and below get a seed at the start of each run of theirs
    // that touches it. A cell is looked at a few times at most, so a fill
    // costs the same for every cell however large or winding the region.
    std::vector<sf::Vector2i> seeds{start};
    while (!seeds.empty()) {
        const sf::Vector2i seed = seeds.back();
        seeds.pop_back();
        if (!joins(seed.x, seed.y))
            continue;
        int runStart = seed.x;
        while (runStart > left && joins(runStart - 1, seed.y))
            --runStart;
        int runEnd = seed.x + 1;
        while (runEnd < right && joins(runEnd, seed.y))
            ++runEnd;
        for (int x = runStart; x < runEnd; ++x)
            region.add({x, seed.y});
        if (region.count() > most)
            return std::nullopt;
        for (const int y : {seed.y - 1, seed.y + 1}) {
            if (y < area.origin.y || y >= area.end().y)
                continue;
            bool inRun = false;
            for (int x = runStart; x < runEnd; ++x) {
                const bool joined = joins(x, y);
                if (joined && !inRun)
                    seeds.push_back({x, y});
                inRun = joined;
            }
        }
    }
    return region;
}
