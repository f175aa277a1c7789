#pragma once

#include "level/LevelBlock.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Distinct blocks, each kept once and known by its number. An edit of a
// million cells holds only a few different blocks; a copy of each cell's
// block, name and all, would cost a string per cell.
class BlockTable {
public:
    using Id = std::uint32_t;

    // The number of a block equal to it in every field, added first if there is none.
    Id add(const LevelBlock& block);
    const LevelBlock& operator[](Id id) const { return blocks[id]; }
    std::size_t size() const { return blocks.size(); }

private:
    struct Hash {
        std::size_t operator()(const LevelBlock& block) const;
    };
    struct Equal {
        bool operator()(const LevelBlock& a, const LevelBlock& b) const { return sameBlock(a, b); }
    };

    std::vector<LevelBlock> blocks;
    std::unordered_map<LevelBlock, Id, Hash, Equal> ids;
    // Edits mostly repeat the last two blocks: what a cell held and what the
    // brush puts there, a run of sky and the crate a fill pours over it.
    Id recent[2] = {0, 0};
};
