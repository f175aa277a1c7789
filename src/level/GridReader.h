#pragma once

#include "level/CellBuilder.h"
#include "level/Level.h"
#include "level/LineReader.h"
#include "level/PageFaulter.h"
#include "level/ReaderOptions.h"
#include "level/ReaderScheduler.h"
#include "level/RowBlocks.h"

#include <cstddef>
#include <memory>

// Reads the row lines of a level file into the level's grid, reserved and
// still empty, on several threads. The calling thread reads the rows a
// block at a time and hands each block over; the other threads, which live
// only inside read(), fault in the grid's pages (PageFaulter), make its
// "Empty" cells (CellBuilder) and parse the blocks, each block on one thread
// (RowBlocks), as the ReaderScheduler gives out the work. The messages about
// unparsable blocks are printed by the calling thread, in row order.
class GridReader {
public:
    // `count` is the grid's number of cells, which the level's blocks have
    // room for.
    GridReader(Level& level, std::size_t count, ReaderOptions options);
    GridReader(const GridReader&) = delete;
    GridReader& operator=(const GridReader&) = delete;

    // Reads up to the level's height of row lines and returns once every cell
    // is made and every row line read is parsed; then rethrows what stopped
    // the reading of the lines, or what stopped a parse.
    void read(LineReader& lines);

private:
    void readRows(LineReader& lines);
    // Buffers for as many blocks of the file as may wait, reserved up
    // front, the reading going on in one of them.
    void reserveTexts(LineReader& lines);
    // Hands the rows read into the block over, with the text they lie in;
    // false once a parse has failed: reading on is of no use.
    bool handOver(std::unique_ptr<RowBlocks::Block> block, LineReader& lines);

    const int height;
    const int rowsPerBlock;
    const int threads;
    // The scheduler last: it is destroyed first, its threads joined while
    // what they work on is still there.
    CellBuilder cells;
    PageFaulter pages;
    RowBlocks blocks;
    ReaderScheduler scheduler;
};
