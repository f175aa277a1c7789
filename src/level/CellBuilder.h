#pragma once

#include "level/LevelBlock.h"

#include <cstddef>
#include <vector>

// Makes the "Empty" cells of a reserved, still empty grid, a slice of cells
// at a time and in order: a vector makes its elements itself, one after
// another, so one thread at a time makes the next slice. Its owner calls it
// under one lock, all but build(), the piece of work itself.
class CellBuilder {
public:
    // Makes the grid's first cell, so that the storage of them all is there
    // to fault in and to parse rows into.
    CellBuilder(std::vector<LevelBlock>& grid, std::size_t count, std::size_t sliceCells);
    CellBuilder(const CellBuilder&) = delete;
    CellBuilder& operator=(const CellBuilder&) = delete;

    // The storage of every cell, made or not; none for a grid of no cells.
    LevelBlock* cells() const { return storage; }
    std::size_t cellBytes() const { return count * sizeof(LevelBlock); }

    // Whether the next slice can be taken (no other is being made), and
    // where its cells end, for their pages to be there first.
    bool canTake() const { return !building && builtSlices < slices; }
    const char* nextSliceEnd() const;
    // Takes the next slice, which build() makes and complete() records.
    std::size_t take();
    void build(std::size_t slice);
    void complete();

    // The cells made so far, all at the front of the grid.
    std::size_t builtCells() const { return builtSlices == 0 ? 0 : sliceEnd(builtSlices - 1); }
    bool done() const { return builtSlices == slices; }

private:
    std::size_t sliceEnd(std::size_t slice) const;

    std::vector<LevelBlock>& grid;
    const std::size_t count;
    const std::size_t sliceCells;
    const std::size_t slices;
    std::size_t builtSlices = 0;
    bool building = false;
    LevelBlock* storage = nullptr;
};
