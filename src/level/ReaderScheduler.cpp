#include "level/ReaderScheduler.h"

#include <string>
#include <system_error>
#include <utility>

ReaderScheduler::ReaderScheduler(PageFaulter& pages, CellBuilder& cells, RowBlocks& blocks, int threads)
    : pages(pages), cells(cells), blocks(blocks), threads(threads)
{
}

ReaderScheduler::~ReaderScheduler()
{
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

void ReaderScheduler::startWorkers()
{
    // The workers wait for the lock until all are made, so that none is
    // faulting pages in while the next is made.
    const std::lock_guard<std::mutex> lock(mutex);
    for (int i = 0; i < threads - 1; ++i) {
        try {
            workers.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those there are do the work.
            return;
        }
    }
}

std::vector<char> ReaderScheduler::spareText()
{
    const std::lock_guard<std::mutex> lock(mutex);
    return blocks.spareText();
}

bool ReaderScheduler::handOver(std::unique_ptr<RowBlocks::Block> block)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (!blocks.holdCells()) {
        blocks.keepText(std::move(block->text));
        return true;
    }
    while (!failure && blocks.waiting() >= mostWaiting())
        if (!printMessages(lock) && !helpOnce(lock, true))
            waitAsReader(lock);
    if (failure)
        return false;
    blocks.add(std::move(block));
    wakeWorkers(false);
    return true;
}

void ReaderScheduler::finish()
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

void ReaderScheduler::work()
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

bool ReaderScheduler::helpOnce(std::unique_lock<std::mutex>& lock, bool reading)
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

void ReaderScheduler::waitAsReader(std::unique_lock<std::mutex>& lock)
{
    readerWaiting = true;
    readerWakes.wait(lock);
    readerWaiting = false;
}

// One waiting worker woken for each piece of work there is now, rather than
// all of them for every change: with a dozen threads, each woken to find
// nothing, waking them cost more than the parsing.
void ReaderScheduler::wakeWorkers(bool wakerGoesOn)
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

std::size_t ReaderScheduler::available() const
{
    return blocks.parsable(cells.builtCells()) + (canBuild() ? 1 : 0) + pages.available();
}

bool ReaderScheduler::canBuild() const
{
    return cells.canTake() && pages.faultedBefore(cells.nextSliceEnd());
}

ReaderScheduler::Unit ReaderScheduler::take(bool reading)
{
    const bool canParse = blocks.canTake(cells.builtCells());
    if (reading && canParse)
        return {Task::parse, 0, blocks.take()};
    // The reading thread, waiting for room, would hold up the reading with
    // the long pieces of work; beside a single worker, though, it is half
    // the machine, and two threads read a large level far sooner than one.
    if (reading && workers.size() > 1)
        return {};
    if (canBuild())
        return {Task::build, cells.take(), nullptr};
    if (canParse)
        return {Task::parse, 0, blocks.take()};
    if (pages.canTake())
        return {Task::fault, pages.take(), nullptr};
    return {};
}

void ReaderScheduler::run(const Unit& unit)
{
    switch (unit.task) {
    case Task::fault:
        pages.fault(unit.index);
        break;
    case Task::build:
        cells.build(unit.index);
        break;
    case Task::parse:
        blocks.parse(*unit.block, cells.cells());
        break;
    case Task::none:
        break;
    }
}

void ReaderScheduler::complete(const Unit& unit)
{
    switch (unit.task) {
    case Task::fault:
        pages.complete(unit.index);
        break;
    case Task::build:
        cells.complete();
        break;
    case Task::parse:
        blocks.complete(*unit.block);
        break;
    case Task::none:
        break;
    }
}

bool ReaderScheduler::allDone() const
{
    return readingDone && cells.done() && blocks.allParsed();
}

bool ReaderScheduler::printMessages(std::unique_lock<std::mutex>& lock)
{
    std::string messages;
    if (!blocks.takeMessages(messages))
        return false;
    lock.unlock();
    blocks.print(messages);
    lock.lock();
    return true;
}
