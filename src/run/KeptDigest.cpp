/*
 * Puts off all hashing until value() is asked, then hashes the stale rows and combines every row's
 * hash with the level's size. Unless every row is stale, a row is flagged in `stale` exactly when
 * it is listed in `staleRows`.
 */
#include "run/KeptDigest.h"

#include "level/Level.h"
#include "run/LevelDigest.h"

#include <algorithm>
#include <thread>

KeptDigest::KeptDigest(const Level& level) : level(level)
{
}

void KeptDigest::rowChanged(int y)
{
    digestStale = true;
    // A row already listed is not listed twice: two threads could otherwise write the same slot.
    if (everyRowStale || y < 0 || y >= static_cast<int>(stale.size()) || stale[static_cast<std::size_t>(y)])
        return;
    stale[static_cast<std::size_t>(y)] = 1;
    staleRows.push_back(y);
}

void KeptDigest::allChanged()
{
    everyRowStale = true;
    digestStale = true;
    staleRows.clear();
}

std::uint64_t KeptDigest::value()
{
    if (!digestStale)
        return digest;
    hashStaleRows();
    digest = LevelDigest::ofRows(level.width, level.height, rows);
    digestStale = false;
    return digest;
}

void KeptDigest::hashStaleRows()
{
    if (everyRowStale) {
        // The vectors take the level's present size only here, so a resize has to come through
        // allChanged().
        const std::size_t height = static_cast<std::size_t>(std::max(level.height, 0));
        rows.assign(height, 0);
        stale.assign(height, 0);
        staleRows.resize(height);
        for (std::size_t y = 0; y < height; ++y)
            staleRows[y] = static_cast<int>(y);
        everyRowStale = false;
    }
    // One thread for each half of `cellsForThreads`: 2^18 stale cells get two, fewer get one, and
    // the core count is the ceiling.
    const std::size_t cells = staleRows.size() * static_cast<std::size_t>(std::max(level.width, 0));
    const std::size_t threads = std::clamp<std::size_t>(cells / (cellsForThreads / 2), 1,
        std::max(1u, std::thread::hardware_concurrency()));
    // Each thread hashes every threads-th stale row into the row's own slot.
    const auto hashShare = [this, threads](std::size_t share) {
        for (std::size_t i = share; i < staleRows.size(); i += threads) {
            const int y = staleRows[i];
            rows[static_cast<std::size_t>(y)] = LevelDigest::row(level, y);
            stale[static_cast<std::size_t>(y)] = 0;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t share = 1; share < threads; ++share)
        helpers.emplace_back(hashShare, share);
    // This thread takes share 0 itself.
    hashShare(0);
    for (std::thread& helper : helpers)
        helper.join();
    staleRows.clear();
}
