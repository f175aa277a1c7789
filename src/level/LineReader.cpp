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
    Span span;
    if (!next(span))
        return false;
    line.assign(buffer.data() + span.begin, span.length);
    return true;
}

bool LineReader::next(Span& line)
{
    // A stream that is not good reads no line (std::getline's sentry).
    if (state != std::ios::goodbit) {
        addState(std::ios::failbit);
        return false;
    }
    for (;;) {
        const void* const feed = std::memchr(buffer.data() + scanned, '\n', filled - scanned);
        if (feed) {
            const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(feed) - buffer.data());
            std::size_t length = end - consumed;
            if (length > 0 && buffer[end - 1] == '\r')
                --length;
            line = Span{consumed, length};
            consumed = scanned = end + 1;
            return true;
        }
        scanned = filled;
        if (!readMore())
            break;
    }
    // The text ended without a line feed: a last line, if anything is left,
    // unless a failure cut it short.
    const std::size_t length = filled - consumed;
    const bool broken = source.failed();
    std::ios::iostate bits = broken ? std::ios::badbit : std::ios::eofbit;
    if (length == 0)
        bits |= std::ios::failbit;
    addState(bits);
    if (broken || length == 0)
        return false;
    line = Span{consumed, length};
    consumed = scanned = filled;
    return true;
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
