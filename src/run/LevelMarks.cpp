/*
 * Keeps the start cells, the edit count and the digest's stale rows in step with the level, and
 * works out where a box starts and which cells it touches. A change can be read ahead by the
 * prepare methods, which leave their findings in `prepared` and alter nothing else; the notice
 * that the change has landed then takes them over. Without findings the notice reads `level`
 * itself, so it must come after the level has changed. Findings serve one landing and are then
 * dropped.
 */
#include "run/LevelMarks.h"

#include "level/CellNames.h"
#include "level/Level.h"

#include <algorithm>
#include <cmath>

namespace {
const LevelBlock& cellOf(const Level& level, int x, int y)
{
    return level.cellAt(x, y);
}

// The cells a span of pixels covers with more than its edge: [low, high) in cells.
std::pair<long long, long long> cellsAcross(float low, float high, int count)
{
    // A span from 1.5 to 3 tiles gives 1 and 3, so cells 1 and 2: cell 3 is met only at its edge
    // and is left out.
    const double first = std::floor(static_cast<double>(low) / Level::tileSize);
    const double end = std::ceil(static_cast<double>(high) / Level::tileSize);
    // Put as a negation so that a NaN, which compares false, gives no cells too.
    if (!(first < end))
        return {0, 0};
    // Clamped while still doubles, as a far-off position might not fit an integer. A span wholly
    // outside the grid has both ends clamped to the same side and so covers nothing.
    return {static_cast<long long>(std::clamp(first, 0.0, static_cast<double>(count))),
        static_cast<long long>(std::clamp(end, 0.0, static_cast<double>(count)))};
}
}

LevelMarks::LevelMarks(const Level& level) : level(level), keptDigest(level)
{
    findStarts();
}

std::optional<sf::Vector2i> LevelMarks::firstStart() const
{
    if (starts.empty())
        return std::nullopt;
    // Stored as (row, column), handed out as (x, y).
    return sf::Vector2i(starts.begin()->second, starts.begin()->first);
}

sf::Vector2f LevelMarks::startPosition(sf::Vector2f boxSize, sf::Vector2f fallback) const
{
    const std::optional<sf::Vector2i> cell = firstStart();
    if (!cell)
        return fallback;
    return placeAt(level, *cell, boxSize);
}

sf::Vector2f LevelMarks::placeAt(const Level& level, sf::Vector2i cell, sf::Vector2f boxSize)
{
    // In tiles: a box 2 wide at column 9 of 10 has its corner at 9 but room only up to 8, so it is
    // put at 8. The products are taken in long long, as a large grid's pixels could overflow an
    // int.
    const auto along = [](int index, int cells, float box) {
        const float corner = static_cast<float>(static_cast<long long>(index) * Level::tileSize);
        const float room = static_cast<float>(static_cast<long long>(cells) * Level::tileSize) - box;
        // A box larger than the level keeps to its top-left corner.
        return std::max(0.f, std::min(corner, room));
    };
    return {along(cell.x, level.width, boxSize.x), along(cell.y, level.height, boxSize.y)};
}

CellRect LevelMarks::touchedCells(const Level& level, const sf::FloatRect& box)
{
    const auto [firstColumn, endColumn] = cellsAcross(box.left, box.left + box.width, level.width);
    const auto [firstRow, endRow] = cellsAcross(box.top, box.top + box.height, level.height);
    // Inside the grid, whose sides fit an int.
    return CellRect{sf::Vector2i(static_cast<int>(firstColumn), static_cast<int>(firstRow)),
        sf::Vector2i(static_cast<int>(endColumn - firstColumn), static_cast<int>(endRow - firstRow))};
}

bool LevelMarks::reachesGoal(const Level& level, const sf::FloatRect& box)
{
    // Already cut to the grid, so the cells need no bounds check; a box outside it gives an empty
    // rectangle and false.
    const CellRect cells = touchedCells(level, box);
    for (int y = cells.origin.y; y < cells.end().y; ++y)
        for (int x = cells.origin.x; x < cells.end().x; ++x)
            if (cellOf(level, x, y).name == CellNames::goal)
                return true;
    return false;
}

void LevelMarks::cellsChanged(const CellRect&, const ChangedCells& cells)
{
    // One notice is one edit, however many cells it names.
    ++editCount;
    // `cells` is not walked here, so the findings must be those of this very change.
    if (prepared) {
        for (const int row : prepared->rows)
            keptDigest.rowChanged(row);
        for (const auto& start : prepared->startsRemoved)
            starts.erase(start);
        starts.insert(prepared->startsAdded.begin(), prepared->startsAdded.end());
        prepared.reset();
        return;
    }
    cells([this](sf::Vector2i cell) {
        // Changes may name cells beyond the grid; they have no row to mark and no cell to read.
        if (cell.x < 0 || cell.y < 0 || cell.x >= level.width || cell.y >= level.height)
            return;
        keptDigest.rowChanged(cell.y);
        // The set makes repeats harmless: inserting a start already known or erasing a cell that
        // was none changes nothing.
        if (cellOf(level, cell.x, cell.y).name == CellNames::start)
            starts.insert({cell.y, cell.x});
        else
            starts.erase({cell.y, cell.x});
    });
}

void LevelMarks::prepareCells(const Level& after, const ChangedCells& cells)
{
    Prepared found;
    std::vector<char> rowSeen(static_cast<std::size_t>(std::max(after.height, 0)), 0);
    cells([&](sf::Vector2i cell) {
        if (cell.x < 0 || cell.y < 0 || cell.x >= after.width || cell.y >= after.height)
            return;
        // Fifty changed cells in one row list that row once.
        if (!rowSeen[static_cast<std::size_t>(cell.y)]) {
            rowSeen[static_cast<std::size_t>(cell.y)] = 1;
            found.rows.push_back(cell.y);
        }
        // The starts are read here, not changed: nothing changes them until the change lands.
        const std::pair<int, int> place{cell.y, cell.x};
        // Read from `after`, as `level` still holds the old cells. A start that stays one is
        // listed again, which the set ignores on landing.
        if (cellOf(after, cell.x, cell.y).name == CellNames::start)
            found.startsAdded.push_back(place);
        else if (starts.count(place) != 0)
            found.startsRemoved.push_back(place);
    });
    prepared = std::move(found);
}

void LevelMarks::prepareResized(const Level& after, sf::Vector2i)
{
    prepareReplaced(after);
}

void LevelMarks::prepareReplaced(const Level& after)
{
    Prepared found;
    // No rows are listed, since allChanged() marks every one stale anyway.
    found.starts = startsIn(after);
    prepared = std::move(found);
}

void LevelMarks::levelResized(sf::Vector2i, sf::Vector2i)
{
    allChanged();
}

void LevelMarks::levelReplaced(sf::Vector2i)
{
    allChanged();
}

void LevelMarks::levelLoaded(sf::Vector2i)
{
    allChanged();
}

void LevelMarks::allChanged()
{
    ++editCount;
    keptDigest.allChanged();
    // Findings of a change by cells carry no full set of starts, so they are passed over and the
    // level is scanned.
    if (prepared && prepared->starts)
        starts = std::move(*prepared->starts);
    else
        findStarts();
    prepared.reset();
}

void LevelMarks::findStarts()
{
    starts = startsIn(level);
}

LevelMarks::Starts LevelMarks::startsIn(const Level& level)
{
    Starts found;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (cellOf(level, x, y).name == CellNames::start)
                found.insert({y, x});
    return found;
}
