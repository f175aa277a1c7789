#pragma once

#include "level/CellBuilder.h"
#include "level/PageFaulter.h"
#include "level/RowBlocks.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The threads of one level read: the reading thread, which hands blocks of
// rows over and prints their messages, and workers that live only as long
// as the read. Each piece of work (faulting in pages, making a slice of
// cells, parsing a block) is taken under one lock, done without it and
// recorded under it again; a failure of any stops them all and is rethrown
// to the reading thread.
class ReaderScheduler {
public:
    ReaderScheduler(PageFaulter& pages, CellBuilder& cells, RowBlocks& blocks, int threads);
    // Only when the read did not finish: the threads must not outlive the grid.
    ~ReaderScheduler();
    ReaderScheduler(const ReaderScheduler&) = delete;
    ReaderScheduler& operator=(const ReaderScheduler&) = delete;

    // The most blocks handed over and not yet printed: a large file is
    // never in memory whole.
    std::size_t mostWaiting() const { return static_cast<std::size_t>(threads) + 2; }
    // Starts the workers, all but the reading thread; those the system
    // refuses are done without.
    void startWorkers();

    // For the reading thread. A buffer for the next block's text, if one is spare.
    std::vector<char> spareText();
    // Queues the block, helping with the work while too many wait; false
    // once a piece of work has failed: reading on is of no use.
    bool handOver(std::unique_ptr<RowBlocks::Block> block);
    // Nothing left to read: works along until every cell is made and every
    // block parsed and printed, then rethrows what failed.
    void finish();

private:
    enum class Task { none, fault, build, parse };
    struct Unit {
        Task task = Task::none;
        std::size_t index = 0;            // of the chunk of pages or the slice of cells
        RowBlocks::Block* block = nullptr; // the block to parse
    };

    void work();
    // The lock is held by `lock` in all of these. One piece of work, done
    // without the lock, for the reading thread or a worker; false when there
    // is none for now.
    bool helpOnce(std::unique_lock<std::mutex>& lock, bool reading);
    Unit take(bool reading);
    void run(const Unit& unit);
    void complete(const Unit& unit);
    bool canBuild() const;
    bool allDone() const;
    // Pieces of work a worker could take now.
    std::size_t available() const;
    void wakeWorkers(bool wakerGoesOn);
    void waitAsReader(std::unique_lock<std::mutex>& lock);
    // Prints, without the lock, the messages of the blocks parsed so far in
    // row order; false when none was ready.
    bool printMessages(std::unique_lock<std::mutex>& lock);

    PageFaulter& pages;
    CellBuilder& cells;
    RowBlocks& blocks;
    const int threads;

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
