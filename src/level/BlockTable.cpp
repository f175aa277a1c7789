/*
 * Numbers distinct blocks in the order they are first added, so a number is also an index into the
 * vector, and tries the two latest numbers before hashing.
 */
#include "level/BlockTable.h"

#include <functional>
#include <string>
#include <utility>

std::size_t BlockTable::Hash::operator()(const LevelBlock& block) const
{
    std::size_t hash = std::hash<std::string>()(block.name);
    for (const std::size_t part : {static_cast<std::size_t>(static_cast<unsigned>(block.tileX)),
             static_cast<std::size_t>(static_cast<unsigned>(block.tileY)),
             static_cast<std::size_t>(block.solid) | static_cast<std::size_t>(block.platform) << 1})
        hash = hash * 1000003u ^ part;
    return hash;
}

BlockTable::Id BlockTable::add(const LevelBlock& block)
{
    // The initial zeros in recent name a block only once one is stored.
    if (!blocks.empty()) {
        if (sameBlock(blocks[recent[0]], block))
            return recent[0];
        if (sameBlock(blocks[recent[1]], block)) {
            std::swap(recent[0], recent[1]);
            return recent[0];
        }
    }
    // The size is the next free index; emplace drops it when an equal block is present.
    const auto [found, added] = ids.emplace(block, static_cast<Id>(blocks.size()));
    if (added)
        blocks.push_back(block);
    recent[1] = recent[0];
    recent[0] = found->second;
    return recent[0];
}
