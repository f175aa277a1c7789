#pragma once

#include "level/LevelSource.h"

#include <cstddef>
#include <ios>
#include <string>
#include <vector>

// The lines of a level file as std::getline reads them one after another:
// the text up to the next line feed, a carriage return right before it
// belonging to the line end, and a last line without a line end. Reads its
// source in large pieces into a buffer. Lines read in place stay where they
// are in the buffer until it is handed over: the rows of a level are parsed
// there, by other threads.
class LineReader {
public:
    // Where a line lies in the buffer.
    struct Span {
        std::size_t begin = 0;
        std::size_t length = 0;
    };

    // The most read from the source at once: what is read past a block's
    // last row is copied into the next block's buffer, so a bigger piece
    // costs more copying than the calls it saves.
    static constexpr std::size_t pieceSize = std::size_t{64} << 10;

    explicit LineReader(LevelSource& source);

    // The size of the whole text, when the source knows it; 0 otherwise.
    std::size_t sizeHint() const { return source.sizeHint(); }

    // The next line, copied; false when there is none (the text ended, or
    // reading it failed). Throws what the source's setState throws.
    bool next(std::string& line);
    // The next line, left in the buffer.
    bool next(Span& line);

    // Gives away the buffer holding every line read in place so far, and goes
    // on in `fresh` (of any size; its capacity is used before it grows) with
    // the bytes read past them.
    std::vector<char> handOver(std::vector<char> fresh);

    // Whether reading a line ran into a failure of the source: std::getline
    // would have left the stream bad. Reading past the last line asked for
    // does not count.
    bool failed() const { return (state & std::ios::badbit) != 0; }
    // Whether the text has ended: after a last line without a line end, too.
    bool ended() const { return (state & std::ios::eofbit) != 0; }

private:
    enum class Ending { lineFeed, end, failure };

    bool startLine();
    Ending find(Span& line);
    bool finishLine(Ending ending, std::size_t length);
    bool readMore();
    void addState(std::ios::iostate bits);

    LevelSource& source;
    std::vector<char> buffer;
    std::size_t consumed = 0; // [0, consumed) holds the lines read
    std::size_t scanned = 0;  // no line feed in [consumed, scanned)
    std::size_t filled = 0;   // [0, filled) is read from the source
    bool exhausted = false;
    std::ios::iostate state = std::ios::goodbit;
};
