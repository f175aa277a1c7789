#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Faults in the pages of a grid's storage ahead of the thread that makes its
// cells, in pieces that several threads fault in at once: made on pages not
// yet there, every cell's page would fault on that one thread. Its owner
// calls it under one lock, all but fault(), the piece of work itself.
class PageFaulter {
public:
    // Nothing to fault in.
    PageFaulter() = default;
    // The whole pages among the `bytes` from `storage`.
    PageFaulter(char* storage, std::size_t bytes);

    // Whether a piece can be taken now, and how many.
    bool canTake() const { return nextChunk < chunks && faulting < mostFaulting; }
    std::size_t available() const;
    // Takes the next piece, which fault() faults in and complete() records.
    std::size_t take();
    void fault(std::size_t chunk) const;
    void complete(std::size_t chunk);

    // Whether every page before `end` is faulted in, or is never to be.
    bool faultedBefore(const char* end) const;

private:
    // The pieces' size, on its own boundaries: with smaller or unaligned
    // pieces the threads faulting them in mostly waited on each other.
    static constexpr std::uintptr_t chunkBytes = std::uintptr_t{2} << 20;
    // Beyond this many threads faulting pages in at once, each went slower
    // and all of them together no faster.
    static constexpr int mostFaulting = 4;

    char* chunkStart(std::size_t chunk) const;

    char* pagesBegin = nullptr;
    char* pagesEnd = nullptr;
    std::size_t chunks = 0;
    std::size_t nextChunk = 0;
    std::size_t faultedChunks = 0; // a prefix of the chunks, all faulted in
    std::vector<bool> chunkFaulted;
    int faulting = 0;
};
