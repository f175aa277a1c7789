/*
 * Grows a vector to its full count in slices, each going through take(), build() and complete() in
 * that order. The storage pointer outlives the resizes only because the capacity was reserved
 * beforehand.
 */
#include "level/CellBuilder.h"

#include <algorithm>

CellBuilder::CellBuilder(std::vector<LevelBlock>& grid, std::size_t count, std::size_t sliceCells)
    : grid(grid), count(count), sliceCells(sliceCells),
      slices(sliceCells == 0 ? 0 : (count + sliceCells - 1) / sliceCells)
{
    if (count == 0)
        return;
    // Its first cell made, the vector's data() is the storage of them all.
    grid.resize(1);
    storage = grid.data();
}

const char* CellBuilder::nextSliceEnd() const
{
    return reinterpret_cast<const char*>(storage + sliceEnd(builtSlices));
}

std::size_t CellBuilder::take()
{
    building = true;
    return builtSlices;
}

void CellBuilder::build(std::size_t slice)
{
    grid.resize(sliceEnd(slice));
}

void CellBuilder::complete()
{
    ++builtSlices;
    building = false;
}

std::size_t CellBuilder::sliceEnd(std::size_t slice) const
{
    // The last slice may be short: 10 cells in slices of 4 make 3 slices, ending at 4, 8 and 10.
    return std::min(count, (slice + 1) * sliceCells);
}
