/*
 * Counts heap use by adding each block's usable size to an atomic total on new and subtracting it
 * on delete, while a second atomic keeps the highest total.
 */
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> bytesInUse{0};
std::atomic<long long> bytesPeak{0};

void noteAllocation(void* block)
{
    const long long now = bytesInUse += static_cast<long long>(malloc_usable_size(block));
    long long peak = bytesPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored an equal or
    // higher one.
    while (now > peak && !bytesPeak.compare_exchange_weak(peak, now)) {
    }
}

void noteRelease(void* block)
{
    if (block)
        bytesInUse -= static_cast<long long>(malloc_usable_size(block));
}
}

long long HeapCounter::inUse() { return bytesInUse.load(); }
long long HeapCounter::peak() { return bytesPeak.load(); }

long long HeapCounter::restartPeak()
{
    const long long now = bytesInUse.load();
    bytesPeak = now;
    return now;
}

// operator new[] and delete[] come to these through the library's defaults.
void* operator new(std::size_t size)
{
    // malloc(0) may return null, which the check below would take for exhausted memory.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    noteAllocation(block);
    return block;
}

void operator delete(void* block) noexcept
{
    // The size must be read while the block is still allocated, so before free.
    noteRelease(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    noteRelease(block);
    std::free(block);
}
