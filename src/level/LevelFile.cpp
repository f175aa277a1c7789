#include "level/Level.h"

#include "framework/EscapedText.h"
#include "level/DurableFile.h"
#include "level/FileSource.h"
#include "level/GridReader.h"
#include "level/LineReader.h"
#include "level/RowParser.h"
#include "level/StreamSource.h"
#include "level/TextNumber.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

// The level's text: reading it (load, read) and writing it (save, write).
// The grid itself lives in Level.cpp, the safe replacement of the file in
// DurableFile; the rows are read into the grid by GridReader, on several
// threads, each row by RowParser.

namespace {

// The most a block text needs beyond its name: two numbers of up to 11
// characters ("-2147483648"), four commas, two flags and the colon.
constexpr std::size_t blockTextExtra = 2 * 11 + 7;

// Copies a short text with two fixed-size copies that overlap in the
// middle, which compile to plain loads and stores; a call to memcpy for the
// few bytes of each of millions of names costs more than the copy.
char* writeText(char* out, const std::string& text)
{
    const char* from = text.data();
    const std::size_t size = text.size();
    if (size >= 4 && size <= 16) {
        if (size >= 8) {
            std::memcpy(out, from, 8);
            std::memcpy(out + size - 8, from + size - 8, 8);
        } else {
            std::memcpy(out, from, 4);
            std::memcpy(out + size - 4, from + size - 4, 4);
        }
        return out + size;
    }
    return std::copy(from, from + size, out);
}

// Tile numbers are nearly always a single digit.
char* writeInt(char* out, int value)
{
    if (value >= 0 && value <= 9) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    return std::to_chars(out, out + 11, value).ptr;
}

// Writes the block's text at out, which has room for it, and returns its end.
char* writeBlock(char* out, const LevelBlock& block)
{
    out = writeText(out, block.name);
    *out++ = ',';
    out = writeInt(out, block.tileX);
    *out++ = ',';
    out = writeInt(out, block.tileY);
    *out++ = ',';
    *out++ = block.solid ? 't' : 'f';
    *out++ = ',';
    *out++ = block.platform ? 't' : 'f';
    *out++ = ':';
    return out;
}
}

std::string Level::blockText(const LevelBlock& block)
{
    std::string text(block.name.size() + blockTextExtra, '\0');
    // writeBlock ends the text with the ':' that follows it in a row.
    text.resize(static_cast<std::size_t>(writeBlock(text.data(), block) - text.data()) - 1);
    return text;
}

std::list<std::string> Level::split(std::string text, char delimiter)
{
    std::list<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool Level::load(std::string name)
{
    return load(name, ReaderOptions());
}

bool Level::load(const std::string& name, ReaderOptions options)
{
    std::string refusal;
    return load(name, options, refusal);
}

bool Level::load(const std::string& name, ReaderOptions options, std::string& refusal)
{
    refusal.clear();
    try {
        FileSource file(name);
        if (!file.isOpen()) {
            std::cout << "Could not open file '" << EscapedText::of(name) << "'" << std::endl;
            // A file that is there but was refused (a pipe, a folder) says why.
            if (!file.opened().missing())
                std::cout << "Reason: " << file.opened().refusal() << std::endl;
            return false;
        }
        return readFrom(file, name, options, refusal);
    } catch (const std::exception&) {
        return false;
    }
}

bool Level::load(GuardedFile::Opened file, const std::string& name)
{
    try {
        FileSource source(std::move(file));
        ReaderOptions options;
        options.quiet = true;
        std::string refusal;
        return source.isOpen() && readFrom(source, name, options, refusal);
    } catch (const std::exception&) {
        return false;
    }
}

bool Level::read(std::istream& in, const std::string& name)
{
    return read(in, name, ReaderOptions());
}

bool Level::read(std::istream& in, const std::string& name, ReaderOptions options)
{
    StreamSource source(in);
    std::string refusal;
    return readFrom(source, name, options, refusal);
}

bool Level::readFrom(LevelSource& source, const std::string& name, ReaderOptions options, std::string& refusal)
{
    std::size_t count = 0;
    bool replaced = false;
    std::optional<int> newWidth;
    std::optional<int> newHeight;
    // The size as the header gives it, for the reasons below.
    const auto size = [&] { return std::to_string(*newWidth) + " x " + std::to_string(*newHeight); };
    try {
        LineReader lines(source);
        std::string line;
        // An empty file is no level yet, and nothing in it is lost to a save: no reason.
        if (!lines.next(line)) {
            if (lines.failed())
                refusal = "it could not be read";
            return false;
        }
        const std::string_view header = line;
        const std::size_t comma = header.find(',');
        newWidth = textToInt(header.substr(0, comma));
        newHeight = comma == std::string_view::npos ? newWidth : textToInt(header.substr(comma + 1));
        if (!newWidth || !newHeight) {
            refusal = "its first line is no width,height header";
            return false;
        }
        try {
            count = cellCount(*newWidth, *newHeight);
        } catch (const std::length_error&) {
            refusal = "its size, " + size() + " cells, is not one a level may have (at most "
                + std::to_string(maxCells) + " cells, 4096 x 4096)";
            throw;
        }
        // Reserved only: the cells are made as the rows are read, so that a
        // large grid is written to memory once.
        std::vector<LevelBlock> cells;
        cells.reserve(count);
        blocks = std::move(cells);
        width = *newWidth;
        height = *newHeight;
        replaced = true;

        fileName = name;
        // A file that ends right after its header has no info line and names no tileset.
        if (!lines.next(infoLine))
            infoLine.clear();
        if (!lines.next(tilesetFileName))
            tilesetFileName.clear();
        GridReader(*this, count, options).read(lines);
        // The end of the input is a finished read; a failing device is not.
        if (lines.failed())
            refusal = "it could not be read to its end";
        return !lines.failed();
    } catch (const std::exception& error) {
        // Whatever stopped the reading, the cells not made are made "Empty",
        // as if the grid had been made new first. Within the room reserved,
        // so this allocates nothing and can't throw.
        if (replaced)
            blocks.resize(count);
        const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
        try {
            if (outOfMemory)
                refusal = newHeight ? "there is not enough memory for its " + size() + " cells"
                                    : "there is not enough memory to read it";
            else if (refusal.empty())
                refusal = "it could not be read";
        } catch (const std::bad_alloc&) {
            // Short enough to need no memory of its own.
            refusal = "out of memory";
        }
        return false;
    }
}

bool Level::save(std::string name) const
{
    const DurableFile file(name);
    bool saved = false;
    // What went wrong on the way, once the level was being written (a full
    // disk); a file refused before that is said by the first line alone.
    std::string reason;
    try {
        saved = file.replace([this](std::ostream& out) { write(out); });
        if (file.failedWriting())
            reason = file.failure();
    } catch (const std::bad_alloc&) {
        // While building the text; the old file is untouched.
        reason = "out of memory";
    } catch (const std::exception&) {
    }
    if (saved)
        return true;
    std::cout << "Could not save file to '" << EscapedText::of(name) << "'" << std::endl;
    if (!reason.empty())
        std::cout << "Reason: " << reason << std::endl;
    return false;
}

void Level::write(std::ostream& out) const
{
    const std::string header
        = std::to_string(width) + ',' + std::to_string(height) + '\n' + infoLine + '\n' + tilesetFileName + '\n';
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    // One buffer for every row, grown to the longest; rows are stored one
    // after another, so the cells are walked in order. Both sizes negative
    // gives cells but no row to write, as nothing is inside.
    std::string row(1, '\n');
    const LevelBlock* cell = blocks.data();
    for (int y = 0; y < height && out; ++y) {
        std::size_t used = 0;
        for (int x = 0; x < width; ++x, ++cell) {
            const std::size_t room = cell->name.size() + blockTextExtra + 1; // and the line end
            if (row.size() - used < room)
                row.resize(std::max(2 * row.size(), used + room));
            used = static_cast<std::size_t>(writeBlock(row.data() + used, *cell) - row.data());
        }
        row[used++] = '\n';
        out.write(row.data(), static_cast<std::streamsize>(used));
    }
}

std::optional<LevelBlock> Level::blockFromText(std::string_view text)
{
    return RowParser::block(text);
}
