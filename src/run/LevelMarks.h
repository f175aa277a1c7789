#pragma once

#include "editor/LevelListener.h"
#include "level/CellRect.h"
#include "run/KeptDigest.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class Level;

// The places of a run that the level holds, kept as the level document tells
// its changes: the start cells (the first of them, row by row from the top,
// is where the player starts) and how many edits the level has had, so that
// a run knows whether the level changed under it, and the level's digest,
// which its records are kept by. The cells' names are CellNames'.
class LevelMarks final : public LevelListener {
public:
    // The level it reads changed cells from, which outlives it.
    explicit LevelMarks(const Level& level);

    // The first start cell, the top row first and each row from the left.
    std::optional<sf::Vector2i> firstStart() const;
    // Where a box of `boxSize` starts: its top-left at the first start cell's,
    // moved back as far as it must to lie inside the level; `fallback`
    // without a start cell.
    sf::Vector2f startPosition(sf::Vector2f boxSize, sf::Vector2f fallback) const;
    // Where a box of `boxSize` is put at `cell` as at a start cell.
    static sf::Vector2f placeAt(const Level& level, sf::Vector2i cell, sf::Vector2f boxSize);
    // Edits told so far: changed cells, a resize, a level replaced or read.
    std::uint64_t edits() const { return editCount; }
    // The level's digest as it is now (`LevelDigest::of`), reading only the rows changed since it was last asked.
    std::uint64_t digest() { return keptDigest.value(); }

    // Whether the box overlaps a goal cell by more than an edge or a corner point.
    static bool reachesGoal(const Level& level, const sf::FloatRect& box);
    // The cells of the grid that the box overlaps by more than an edge or a
    // corner point: a touch, as the goal's and the things' are.
    static CellRect touchedCells(const Level& level, const sf::FloatRect& box);

    void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override;
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;
    // A change beside the game: its start cells and rows are found there.
    void prepareCells(const Level& after, const ChangedCells& cells) override;
    void prepareResized(const Level& after, sf::Vector2i shift) override;
    void prepareReplaced(const Level& after) override;
    void unprepare() override { prepared.reset(); }

private:
    using Starts = std::set<std::pair<int, int>>;
    void findStarts();
    static Starts startsIn(const Level& level);
    // The whole level anew: every row stale, the starts found again (or taken as prepared).
    void allChanged();

    // What a change beside the game was found to change, until it lands.
    struct Prepared {
        std::vector<int> rows;               // changed, each once
        std::vector<std::pair<int, int>> startsAdded;
        std::vector<std::pair<int, int>> startsRemoved;
        std::optional<Starts> starts;        // a resize or a grid replaced: all of them
    };
    std::optional<Prepared> prepared;

    const Level& level;
    Starts starts; // (row, column): the set's order is reading order
    std::uint64_t editCount = 0;
    KeptDigest keptDigest;
};
