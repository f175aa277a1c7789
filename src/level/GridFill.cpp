#include "level/GridFill.h"

#include "level/RowParser.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The grid's pages are faulted in by pieces of this size, on its
// boundaries: with smaller or unaligned pieces the threads faulting them in
// mostly waited on each other.
constexpr std::uintptr_t chunkBytes = std::uintptr_t{2} << 20;

// Beyond this many threads faulting pages in at once, each went slower and
// all of them together no faster.
constexpr int mostFaulting = 4;

int coresAvailable()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::uintptr_t pageBytes()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uintptr_t>(size) : 4096;
}

char* roundDown(char* at, std::uintptr_t unit)
{
    return at - reinterpret_cast<std::uintptr_t>(at) % unit;
}

// Each message line flushed, as each was when the rows were read on one thread.
void printLines(const std::string& text)
{
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::cout.write(text.data() + start, static_cast<std::streamsize>(end - start));
        std::cout << std::endl;
        start = end + 1;
    }
}

// Set once a fault-in is refused (a kernel older than the request), for the
// rest of the process: the cells are then made on pages that making them
// faults in.
std::atomic<bool> faultingRefused{false};

}

GridFill::GridFill(std::vector<LevelBlock>& grid, std::size_t count, int width, int height,
    const std::string& fileName, ReaderOptions options)
    : grid(grid), count(count), width(width), height(height), fileName(fileName), quiet(options.quiet)
{
    const long long blockCells = std::max(1, options.blockCells);
    if (width > 0)
        rowsPerBlock = static_cast<int>(std::min<long long>((blockCells + width - 1) / width, 1 << 30));
    const long long rowBlocks = width > 0 && height > 0 ? (height + rowsPerBlock - 1LL) / rowsPerBlock : 1;
    const int wanted = options.threads > 0 ? options.threads : coresAvailable();
    threads = static_cast<int>(std::min<long long>(wanted, rowBlocks));

    sliceCells = width > 0 ? static_cast<std::size_t>(rowsPerBlock) * static_cast<std::size_t>(width) : count;
    slices = sliceCells == 0 ? 0 : (count + sliceCells - 1) / sliceCells;
    if (count == 0)
        return;
    // Its first cell made, the vector's data() is the storage of them all.
    grid.resize(1);
    cells = grid.data();

    const std::uintptr_t page = pageBytes();
    char* const storage = reinterpret_cast<char*>(cells);
    pagesBegin = roundDown(storage + page - 1, page);
    pagesEnd = roundDown(storage + count * sizeof(LevelBlock), page);
    if (pagesEnd > pagesBegin && !faultingRefused) {
        const char* const firstChunk = roundDown(pagesBegin, chunkBytes);
        chunks = (static_cast<std::size_t>(pagesEnd - firstChunk) + chunkBytes - 1) / chunkBytes;
        chunkFaulted.assign(chunks, false);
    }
}

GridFill::~GridFill()
{
    // Only when read() did not finish: the threads must not outlive the grid.
    if (workers.empty())
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        abandoned = true;
    }
    workToDo.notify_all();
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
}

void GridFill::read(LineReader& lines)
{
    {
        // Neither the threads nor the memory for the blocks' text are made
        // once pages are being faulted in: making them changes the process's
        // memory map, which waits for every fault-in under way, and each
        // fault waits behind it. The workers wait for the lock.
        const std::lock_guard<std::mutex> lock(mutex);
        if (threads > 1)
            reserveTexts(lines);
        startWorkers(threads - 1);
    }
    try {
        readRows(lines);
    } catch (...) {
        // The rows handed over before a failing line are stored, as they
        // would have been, one after another, before it.
        finish();
        throw;
    }
    finish();
}

void GridFill::startWorkers(int count)
{
    for (int i = 0; i < count; ++i) {
        try {
            workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those there are do the work.
            return;
        }
    }
}

void GridFill::work()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!failure && !abandoned && !allDone()) {
        if (helpOnce(lock, false))
            continue;
        ++idleWorkers;
        workToDo.wait(lock);
        --idleWorkers;
    }
}

void GridFill::readRows(LineReader& lines)
{
    std::unique_ptr<Block> block;
    try {
        for (int y = 0; y < height;) {
            block = std::make_unique<Block>();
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
        // that are stored, as each row was once stored as soon as it was read.
        if (block)
            handOver(std::move(block), lines);
        throw;
    }
}

std::size_t GridFill::mostWaiting() const
{
    return static_cast<std::size_t>(threads) + 2;
}

void GridFill::reserveTexts(LineReader& lines)
{
    const std::size_t fileBytes = lines.sizeHint();
    if (fileBytes == 0 || height <= 0)
        return;
    const std::size_t rowBytes = fileBytes / static_cast<std::size_t>(height);
    const std::size_t blockBytes = rowBytes * static_cast<std::size_t>(rowsPerBlock) + LineReader::pieceSize;
    spareTexts.resize(mostWaiting() + 1);
    for (std::vector<char>& text : spareTexts)
        text.reserve(blockBytes);
    // The rows are read into one of them, not into the header's buffer, which
    // would grow a few times on the way.
    lines.handOver(std::move(spareTexts.back()));
    spareTexts.pop_back();
}

std::vector<char> GridFill::spareText()
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (spareTexts.empty())
        return {};
    std::vector<char> text = std::move(spareTexts.back());
    spareTexts.pop_back();
    return text;
}

bool GridFill::handOver(std::unique_ptr<Block> block, LineReader& lines)
{
    if (block->rows.empty())
        return true;
    block->text = lines.handOver(spareText());
    std::unique_lock<std::mutex> lock(mutex);
    // Rows without cells: read only for their line ends.
    if (width <= 0) {
        spareTexts.push_back(std::move(block->text));
        return true;
    }
    // A few blocks' text at a time, so that a large file is never in memory whole.
    while (!failure && blocks.size() - printedBlocks >= mostWaiting())
        if (!printMessages(lock) && !helpOnce(lock, true))
            waitAsReader(lock);
    if (failure)
        return false;
    blocks.push_back(std::move(block));
    wakeWorkers(false);
    return true;
}

void GridFill::finish()
{
    std::unique_lock<std::mutex> lock(mutex);
    readingDone = true;
    wakeWorkers(false);
    // Nothing left to read: the reading thread is one more worker.
    while (!failure && !allDone())
        if (!printMessages(lock) && !helpOnce(lock, false))
            waitAsReader(lock);
    printMessages(lock);
    lock.unlock();
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    if (failure)
        std::rethrow_exception(failure);
}

bool GridFill::helpOnce(std::unique_lock<std::mutex>& lock, bool reading)
{
    const Unit unit = take(reading);
    if (unit.task == Task::none)
        return false;
    lock.unlock();
    try {
        run(unit);
    } catch (...) {
        lock.lock();
        if (!failure)
            failure = std::current_exception();
        wakeWorkers(false);
        return true;
    }
    lock.lock();
    complete(unit);
    // A worker goes on to the next piece of work itself.
    wakeWorkers(!reading);
    if (readerWaiting && unit.task != Task::fault)
        readerWakes.notify_one();
    return true;
}

void GridFill::waitAsReader(std::unique_lock<std::mutex>& lock)
{
    readerWaiting = true;
    readerWakes.wait(lock);
    readerWaiting = false;
}

// One waiting worker woken for each piece of work there is now, rather than
// all of them for every change: with a dozen threads, each woken to find
// nothing, waking them cost more than the parsing.
void GridFill::wakeWorkers(bool wakerGoesOn)
{
    if (failure || abandoned || allDone()) {
        workToDo.notify_all();
        readerWakes.notify_all();
        return;
    }
    std::size_t waiting = available();
    if (wakerGoesOn && waiting > 0)
        --waiting;
    for (std::size_t i = 0; i < waiting && i < static_cast<std::size_t>(idleWorkers); ++i)
        workToDo.notify_one();
}

std::size_t GridFill::available() const
{
    std::size_t count = 0;
    for (std::size_t block = nextParse; block < blocks.size() && blockReady(block); ++block)
        ++count;
    if (!building && builtSlices < slices && sliceFaulted(builtSlices))
        ++count;
    if (nextChunk < chunks && faulting < mostFaulting)
        count += std::min(chunks - nextChunk, static_cast<std::size_t>(mostFaulting - faulting));
    return count;
}

GridFill::Unit GridFill::take(bool reading)
{
    const bool canParse = nextParse < blocks.size() && blockReady(nextParse);
    if (reading && canParse)
        return {Task::parse, nextParse, blocks[nextParse++].get()};
    // The reading thread, waiting for room, would hold up the reading with
    // the long pieces of work; beside a single worker, though, it is half
    // the machine (two threads read a 2000 x 2000 level in 88 ms instead of
    // 154).
    if (reading && workers.size() > 1)
        return {};
    if (!building && builtSlices < slices && sliceFaulted(builtSlices)) {
        building = true;
        return {Task::build, builtSlices, nullptr};
    }
    if (canParse)
        return {Task::parse, nextParse, blocks[nextParse++].get()};
    if (nextChunk < chunks && faulting < mostFaulting) {
        ++faulting;
        return {Task::fault, nextChunk++, nullptr};
    }
    return {};
}

void GridFill::run(const Unit& unit)
{
    switch (unit.task) {
    case Task::fault: {
        char* const chunkStart = roundDown(pagesBegin, chunkBytes) + unit.index * chunkBytes;
        char* const from = std::max(pagesBegin, chunkStart);
        char* const to = std::min(pagesEnd, chunkStart + chunkBytes);
#ifdef MADV_POPULATE_WRITE
        if (::madvise(from, static_cast<std::size_t>(to - from), MADV_POPULATE_WRITE) != 0)
            faultingRefused = true;
#else
        faultingRefused = true;
#endif
        break;
    }
    case Task::build:
        grid.resize(sliceEnd(unit.index));
        break;
    case Task::parse: {
        Block& block = *unit.block;
        RowParser parser(fileName, block.messages);
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
            const LineReader::Span row = block.rows[i];
            const int y = block.firstRow + static_cast<int>(i);
            parser.parse(std::string_view(block.text.data() + row.begin, row.length), y,
                cells + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width);
        }
        break;
    }
    case Task::none:
        break;
    }
}

void GridFill::complete(const Unit& unit)
{
    switch (unit.task) {
    case Task::fault:
        --faulting;
        chunkFaulted[unit.index] = true;
        while (faultedChunks < chunks && chunkFaulted[faultedChunks])
            ++faultedChunks;
        if (faultingRefused)
            faultedChunks = nextChunk = chunks;
        break;
    case Task::build:
        ++builtSlices;
        building = false;
        break;
    case Task::parse:
        unit.block->parsed = true;
        ++parsedBlocks;
        break;
    case Task::none:
        break;
    }
}

bool GridFill::allDone() const
{
    return readingDone && builtSlices == slices && parsedBlocks == blocks.size();
}

bool GridFill::printMessages(std::unique_lock<std::mutex>& lock)
{
    std::string messages;
    bool any = false;
    while (printedBlocks < blocks.size() && blocks[printedBlocks]->parsed) {
        Block& block = *blocks[printedBlocks];
        messages += block.messages;
        spareTexts.push_back(std::move(block.text));
        blocks[printedBlocks].reset();
        ++printedBlocks;
        any = true;
    }
    if (!any)
        return false;
    if (quiet)
        return true;
    lock.unlock();
    printLines(messages);
    lock.lock();
    return true;
}

std::size_t GridFill::sliceEnd(std::size_t slice) const
{
    return std::min(count, (slice + 1) * sliceCells);
}

bool GridFill::sliceFaulted(std::size_t slice) const
{
    if (faultedChunks == chunks)
        return true;
    const char* const end = reinterpret_cast<const char*>(cells + sliceEnd(slice));
    return end <= roundDown(pagesBegin, chunkBytes) + faultedChunks * chunkBytes;
}

bool GridFill::blockReady(std::size_t index) const
{
    const Block& block = *blocks[index];
    const std::size_t rowsEnd = static_cast<std::size_t>(block.firstRow) + block.rows.size();
    const std::size_t built = builtSlices == 0 ? 0 : sliceEnd(builtSlices - 1);
    return rowsEnd * static_cast<std::size_t>(width) <= built;
}
