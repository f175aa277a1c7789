#include "level/Level.h"

#include "framework/EscapedText.h"
#include "level/DurableFile.h"
#include "level/FileSource.h"
#include "level/GridReader.h"
#include "level/LineReader.h"
#include "level/RowParser.h"
#include "level/RowText.h"
#include "level/StreamSource.h"
#include "level/TextNumber.h"

#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

// The level's text: reading it (load, read) and writing it (save, write).
// The grid itself lives in Level.cpp, the safe replacement of the file in
// DurableFile; the rows are read into the grid by GridReader, on several
// threads, each row by RowParser.

std::string Level::blockText(const LevelBlock& block)
{
    std::string text(RowText::room(block), '\0');
    // The text ends with the ':' that follows it in a row.
    text.resize(static_cast<std::size_t>(RowText::write(text.data(), block) - text.data()) - 1);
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
    std::string failureLines;
    const bool saved = saveText(name, [this](std::ostream& out) { write(out); }, failureLines);
    // Each line flushed at its end, as a failed save always printed them.
    for (std::size_t start = 0; start < failureLines.size();) {
        const std::size_t end = failureLines.find('\n', start);
        std::cout << failureLines.substr(start, end - start) << std::endl;
        start = end + 1;
    }
    return saved;
}

bool Level::saveText(
    const std::string& name, const std::function<void(std::ostream&)>& writer, std::string& failureLines)
{
    const DurableFile file(name);
    bool saved = false;
    // What went wrong on the way, once the level was being written (a full
    // disk); a file refused before that is said by the first line alone.
    std::string reason;
    try {
        saved = file.replace(writer);
        if (file.failedWriting())
            reason = file.failure();
    } catch (const std::bad_alloc&) {
        // While building the text; the old file is untouched.
        reason = "out of memory";
    } catch (const std::exception&) {
    }
    if (saved)
        return true;
    failureLines = "Could not save file to '" + EscapedText::of(name) + "'\n";
    if (!reason.empty())
        failureLines += "Reason: " + reason + "\n";
    return false;
}

void Level::write(std::ostream& out) const
{
    const std::string header = RowText::header(width, height, infoLine, tilesetFileName);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    // Rows are stored one after another, so the cells are walked in order.
    // Both sizes negative gives cells but no row to write, as nothing is inside.
    RowText rows;
    for (int y = 0; y < height && out; ++y) {
        const std::string_view row = rows.of(blocks.data() + indexOf(0, y), width);
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

std::optional<LevelBlock> Level::blockFromText(std::string_view text)
{
    return RowParser::block(text);
}
