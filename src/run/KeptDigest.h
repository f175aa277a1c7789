#pragma once

#include <cstdint>
#include <vector>

class Level;

// The level's digest kept up to date row by row: a change marks its rows
// stale, and the digest hashes again only those (on every core when they are
// many), so a run's start on a large level costs what was edited since the
// last one, not the whole level. It equals `LevelDigest::of` of the level.
class KeptDigest {
public:
    // The level it reads: the document's, which outlives it.
    explicit KeptDigest(const Level& level);

    void rowChanged(int y);
    // A resize, a grid replaced or read: every row, at the level's new size.
    void allChanged();
    std::uint64_t value();

    // Stale cells from which the rows are hashed on several threads.
    static constexpr std::size_t cellsForThreads = std::size_t(1) << 18;

private:
    void hashStaleRows();

    const Level& level;
    std::vector<std::uint64_t> rows;
    std::vector<char> stale; // a row each; char, so that threads may write their own rows
    std::vector<int> staleRows;
    bool everyRowStale = true;
    std::uint64_t digest = 0;
    bool digestStale = true;
};
