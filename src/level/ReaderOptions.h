#pragma once

// How the level reader spreads one file over threads, and whether it speaks. The defaults are the
// game's. Tests and fuzzers ask for blocks of a single row, so that a small
// file is read by several threads too, and for one or two threads, the way
// a machine with fewer cores reads it.
struct ReaderOptions {
    // The most threads that read one file, the caller's included; 0: one per core.
    int threads = 0;
    // A block of rows, all parsed by one thread, is the fewest whole rows
    // that hold at least this many cells. There is never more than one
    // thread per block.
    int blockCells = 16384;
    // Prints none of the reader's messages: for a file read and reported
    // before, read again where nothing may be printed (another thread's).
    bool quiet = false;
};
