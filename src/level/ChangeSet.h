#pragma once

#include "level/BlockTable.h"
#include "level/CellRect.h"
#include "level/LevelBlock.h"

#include <cstddef>
#include <vector>

// The blocks an edit puts into cells, built by a tool and applied to the
// level as one step of its history. A cell set twice takes the later block.
class ChangeSet {
public:
    struct Cell {
        int x;
        int y;
        BlockTable::Id block;
    };

    void set(int x, int y, const LevelBlock& block);
    // The same for a block added once, for a change set of many cells of it.
    BlockTable::Id add(const LevelBlock& block) { return table.add(block); }
    void set(int x, int y, BlockTable::Id block)
    {
        changes.push_back(Cell{x, y, block});
        area.include({x, y});
    }

    const std::vector<Cell>& cells() const { return changes; }
    const LevelBlock& block(const Cell& cell) const { return table[cell.block]; }
    bool empty() const { return changes.empty(); }
    std::size_t size() const { return changes.size(); }
    // The cells it names, inside the grid or not.
    CellRect bounds() const { return area; }

private:
    BlockTable table;
    std::vector<Cell> changes;
    CellRect area;
};
