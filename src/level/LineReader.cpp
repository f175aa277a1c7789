#include "level/LineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr std::size_t minimumRead = std::size_t{4} << 10;
}

LineReader::LineReader(LevelSource& source) : source(source)
{
    if (!source.good())
        state = std::ios::failbit;
}

bool LineReader::next(std::string& line)
{
    if (!startLine())
        return false;
    // std::getline empties the string before it reads, and what it appends
    // stays there when the stream then throws under its exception mask.
    line.clear();
    Span span;
    const Ending ending = find(span);
    line.assign(buffer.data() + span.begin, span.length);
    return finishLine(ending, span.length);
}

bool LineReader::next(Span& line)
{
    if (!startLine())
        return false;
    const Ending ending = find(line);
    return finishLine(ending, line.length);
}

bool LineReader::startLine()
{
    // A stream that is not good reads no line (std::getline's sentry).
    if (state == std::ios::goodbit)
        return true;
    addState(std::ios::failbit);
    return false;
}

LineReader::Ending LineReader::find(Span& line)
{
    for (;;) {
        // An empty buffer has no data() to search.
        const void* const feed
            = scanned < filled ? std::memchr(buffer.data() + scanned, '\n', filled - scanned) : nullptr;
        if (feed) {
            const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer.data());
            std::size_t length = end - consumed;
            if (length > 0 && buffer[end - 1] == '\r')
                --length;
            line = Span{consumed, length};
            consumed = scanned = end + 1;
            return Ending::lineFeed;
        }
        scanned = filled;
        if (!readMore())
            break;
    }
    // The text ended without a line feed: a last line, or what a failure cut short.
    line = Span{consumed, filled - consumed};
    consumed = scanned = filled;
    return source.failed() ? Ending::failure : Ending::end;
}

// As std::getline does it: a failure sets badbit first, on its own (the
// mask may throw right there), then failbit when nothing was read; the end
// sets eofbit and that failbit together.
bool LineReader::finishLine(Ending ending, std::size_t length)
{
    const std::ios::iostate nothingRead = length == 0 ? std::ios::failbit : std::ios::goodbit;
    switch (ending) {
    case Ending::lineFeed:
        return true;
    case Ending::end:
        addState(std::ios::eofbit | nothingRead);
        return length > 0;
    case Ending::failure:
        addState(std::ios::badbit);
        if (nothingRead)
            addState(nothingRead);
        return false;
    }
    return false;
}

std::vector<char> LineReader::handOver(std::vector<char> fresh)
{
    const std::size_t rest = filled - consumed;
    if (fresh.size() < rest)
        fresh.resize(rest);
    std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(consumed),
        buffer.begin() + static_cast<std::ptrdiff_t>(filled), fresh.begin());
    std::swap(buffer, fresh);
    scanned -= consumed;
    filled = rest;
    consumed = 0;
    return fresh;
}

bool LineReader::readMore()
{
    if (exhausted)
        return false;
    // Lines read in place keep their offsets, so the buffer only grows: to
    // its whole capacity first, which allocates nothing, and only once the
    // room left would make reads too small to be worth a call.
    if (buffer.size() - filled < minimumRead)
        buffer.resize(std::max({buffer.capacity(), 2 * buffer.size(), filled + pieceSize}));
    const std::size_t got = source.read(buffer.data() + filled, std::min(pieceSize, buffer.size() - filled));
    if (got == 0) {
        exhausted = true;
        return false;
    }
    filled += got;
    return true;
}

void LineReader::addState(std::ios::iostate bits)
{
    state |= bits;
    source.setState(bits);
}
