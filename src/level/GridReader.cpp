#include "level/GridReader.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <sched.h>

namespace {

int coresAvailable()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The fewest whole rows that hold the cells of a block.
int rowsPerBlockOf(int width, ReaderOptions options)
{
    if (width <= 0)
        return 1;
    const long long blockCells = std::max(1, options.blockCells);
    return static_cast<int>(std::min<long long>((blockCells + width - 1) / width, 1 << 30));
}

// There is never more than one thread per block.
int threadsFor(int width, int height, int rowsPerBlock, ReaderOptions options)
{
    const long long rowBlocks = width > 0 && height > 0 ? (height + rowsPerBlock - 1LL) / rowsPerBlock : 1;
    const int wanted = options.threads > 0 ? options.threads : coresAvailable();
    return static_cast<int>(std::min<long long>(wanted, rowBlocks));
}

}

GridReader::GridReader(Level& level, std::size_t count, ReaderOptions options)
    : height(level.height), rowsPerBlock(rowsPerBlockOf(level.width, options)),
      threads(threadsFor(level.width, level.height, rowsPerBlock, options)),
      // The cells are made a block of rows at a time, in order.
      cells(level.blocks, count, level.width > 0 ? level.indexOf(0, rowsPerBlock) : count),
      pages(reinterpret_cast<char*>(cells.cells()), cells.cellBytes()), blocks(level, options.quiet),
      scheduler(pages, cells, blocks, threads)
{
}

void GridReader::read(LineReader& lines)
{
    // Neither the memory for the blocks' text nor the threads are made once
    // pages are being faulted in: making them changes the process's memory
    // map, which waits for every fault-in under way, and each fault waits
    // behind it.
    if (threads > 1)
        reserveTexts(lines);
    scheduler.startWorkers();
    try {
        readRows(lines);
    } catch (...) {
        // The rows handed over before a failing line are stored, as they
        // would have been, one after another, before it.
        scheduler.finish();
        throw;
    }
    scheduler.finish();
}

void GridReader::readRows(LineReader& lines)
{
    std::unique_ptr<RowBlocks::Block> block;
    try {
        for (int y = 0; y < height;) {
            block = std::make_unique<RowBlocks::Block>();
            block->firstRow = y;
            bool ended = false;
            while (static_cast<int>(block->rows.size()) < rowsPerBlock && y < height) {
                LineReader::Span row;
                if (!lines.next(row)) {
                    ended = true;
                    break;
                }
                block->rows.push_back(row);
                ++y;
            }
            if (!handOver(std::move(block), lines) || ended)
                return;
        }
    } catch (...) {
        // A line that throws (a stream's exception mask) comes after rows
        // that are stored, as a reader storing each row as it read it would
        // have stored them.
        if (block)
            handOver(std::move(block), lines);
        throw;
    }
}

void GridReader::reserveTexts(LineReader& lines)
{
    const std::size_t fileBytes = lines.sizeHint();
    if (fileBytes == 0 || height <= 0)
        return;
    const std::size_t rowBytes = fileBytes / static_cast<std::size_t>(height);
    const std::size_t blockBytes = rowBytes * static_cast<std::size_t>(rowsPerBlock) + LineReader::pieceSize;
    blocks.reserveTexts(scheduler.mostWaiting() + 1, blockBytes);
    // The rows are read into one of them, not into the header's buffer, which
    // would grow a few times on the way.
    lines.handOver(blocks.spareText());
}

bool GridReader::handOver(std::unique_ptr<RowBlocks::Block> block, LineReader& lines)
{
    if (block->rows.empty())
        return true;
    block->text = lines.handOver(scheduler.spareText());
    return scheduler.handOver(std::move(block));
}
