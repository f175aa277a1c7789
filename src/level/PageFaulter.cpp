/*
 * Asks the kernel to make a storage's whole pages present, a piece at a time. Each piece goes
 * through take(), fault() and complete(); pieces may finish in any order, so progress counts only
 * the unbroken run of finished ones from the start. After a refusal the remaining pieces count as
 * finished too, and their pages are left to ordinary faults.
 */
#include "level/PageFaulter.h"

#include <algorithm>
#include <atomic>

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::uintptr_t pageBytes()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uintptr_t>(size) : 4096;
}

char* roundDown(char* at, std::uintptr_t unit)
{
    return at - reinterpret_cast<std::uintptr_t>(at) % unit;
}

// Set once a fault-in is refused (a kernel older than the request), for the
// rest of the process: the cells are then made on pages that making them
// faults in.
std::atomic<bool> faultingRefused{false};

}

PageFaulter::PageFaulter(char* storage, std::size_t bytes)
{
    if (bytes == 0)
        return;
    const std::uintptr_t page = pageBytes();
    pagesBegin = roundDown(storage + page - 1, page);
    pagesEnd = roundDown(storage + bytes, page);
    if (pagesEnd > pagesBegin && !faultingRefused) {
        // Counted from the boundary at or below the first page: pages from 3 to 7 MiB make three
        // pieces, which fault() clips to 3-4, 4-6 and 6-7.
        const char* const firstChunk = roundDown(pagesBegin, chunkBytes);
        chunks = (static_cast<std::size_t>(pagesEnd - firstChunk) + chunkBytes - 1) / chunkBytes;
        chunkFaulted.assign(chunks, false);
    }
}

std::size_t PageFaulter::available() const
{
    if (!canTake())
        return 0;
    return std::min(chunks - nextChunk, static_cast<std::size_t>(mostFaulting - faulting));
}

std::size_t PageFaulter::take()
{
    ++faulting;
    return nextChunk++;
}

void PageFaulter::fault(std::size_t chunk) const
{
    char* const from = std::max(pagesBegin, chunkStart(chunk));
    char* const to = std::min(pagesEnd, chunkStart(chunk) + chunkBytes);
#ifdef MADV_POPULATE_WRITE
    if (::madvise(from, static_cast<std::size_t>(to - from), MADV_POPULATE_WRITE) != 0)
        faultingRefused = true;
#else
    (void)from;
    (void)to;
    faultingRefused = true;
#endif
}

void PageFaulter::complete(std::size_t chunk)
{
    --faulting;
    chunkFaulted[chunk] = true;
    // With pieces 0 and 2 finished the run is 1; finishing piece 1 takes it to 3.
    while (faultedChunks < chunks && chunkFaulted[faultedChunks])
        ++faultedChunks;
    if (faultingRefused)
        faultedChunks = nextChunk = chunks;
}

bool PageFaulter::faultedBefore(const char* end) const
{
    // Also true when there are no pieces, and for an `end` in the partial page after the last
    // whole one.
    if (faultedChunks == chunks)
        return true;
    return end <= chunkStart(faultedChunks);
}

char* PageFaulter::chunkStart(std::size_t chunk) const
{
    return roundDown(pagesBegin, chunkBytes) + chunk * chunkBytes;
}
