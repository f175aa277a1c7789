#pragma once

#include "level/LevelBlock.h"
#include "level/LineReader.h"
#include "level/ReaderOptions.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Fills a reserved, still empty grid with the rows of a level file. The
// calling thread reads the rows a block at a time and hands each block over;
// the other threads, which live only inside read(), fault in the grid's
// pages, make its "Empty" cells and parse the blocks, each block on one
// thread. A vector makes its elements itself, in order, so one thread at a
// time makes the next block's cells, on pages the others faulted in ahead of
// it. The messages about unparsable blocks are printed by the calling thread,
// in row order.
class GridFill {
public:
    GridFill(std::vector<LevelBlock>& grid, std::size_t count, int width, int height, const std::string& fileName,
        ReaderOptions options);
    ~GridFill();
    GridFill(const GridFill&) = delete;
    GridFill& operator=(const GridFill&) = delete;

    // Reads up to `height` row lines and returns once every cell is made and
    // every row line read is parsed; then rethrows what stopped the reading
    // of the lines, or what stopped a parse.
    void read(LineReader& lines);

private:
    // The text of a block of rows, and what parsing it had to say.
    struct Block {
        std::vector<char> text;
        std::vector<LineReader::Span> rows;
        int firstRow = 0;
        std::string messages;
        bool parsed = false;
    };

    enum class Task { none, fault, build, parse };
    struct Unit {
        Task task = Task::none;
        std::size_t index = 0;  // of the chunk of pages, the slice of cells or the block
        Block* block = nullptr; // the block to parse
    };

    void startWorkers(int count);
    void work();
    void readRows(LineReader& lines);
    // Blocks handed over and not yet printed: their text is in memory.
    std::size_t mostWaiting() const;
    // Buffers for that many blocks of the file, reserved up front, the
    // reading going on in one of them.
    void reserveTexts(LineReader& lines);
    std::vector<char> spareText();
    // Hands the rows read into the block over, with the text they lie in;
    // false once a parse has failed: reading on is of no use.
    bool handOver(std::unique_ptr<Block> block, LineReader& lines);
    void finish();

    // The lock is held by `lock` in all of these. One piece of work, done
    // without the lock, for the reading thread or a worker; false when there
    // is none for now.
    bool helpOnce(std::unique_lock<std::mutex>& lock, bool reading);
    Unit take(bool reading);
    void run(const Unit& unit);
    void complete(const Unit& unit);
    bool allDone() const;
    // Pieces of work a worker could take now.
    std::size_t available() const;
    void wakeWorkers(bool wakerGoesOn);
    void waitAsReader(std::unique_lock<std::mutex>& lock);
    // Prints, without the lock, the messages of the blocks parsed so far in
    // row order, and keeps their text buffers for reuse; false when none was
    // ready.
    bool printMessages(std::unique_lock<std::mutex>& lock);

    std::size_t sliceEnd(std::size_t slice) const;
    bool sliceFaulted(std::size_t slice) const;
    bool blockReady(std::size_t block) const;

    std::vector<LevelBlock>& grid;
    const std::size_t count;
    const int width;
    const int height;
    const std::string& fileName;
    const bool quiet; // the messages are made but not printed
    int rowsPerBlock = 1;
    int threads = 1;

    // The cells are made a block of rows at a time (a slice), in order.
    std::size_t sliceCells = 0;
    std::size_t slices = 0;
    std::size_t builtSlices = 0;
    bool building = false;
    LevelBlock* cells = nullptr;

    // The grid's pages, faulted in ahead of the cells in pieces of 2 MB.
    char* pagesBegin = nullptr;
    char* pagesEnd = nullptr;
    std::size_t chunks = 0;
    std::size_t nextChunk = 0;
    std::size_t faultedChunks = 0; // a prefix of the chunks, all faulted in
    std::vector<bool> chunkFaulted;
    int faulting = 0;

    std::vector<std::unique_ptr<Block>> blocks;
    std::size_t nextParse = 0;
    std::size_t parsedBlocks = 0;
    std::size_t printedBlocks = 0;
    std::vector<std::vector<char>> spareTexts;
    bool readingDone = false;
    bool abandoned = false;
    std::exception_ptr failure;

    std::mutex mutex;
    std::condition_variable workToDo;
    std::condition_variable readerWakes;
    int idleWorkers = 0;
    bool readerWaiting = false;
    std::vector<std::thread> workers;
};
