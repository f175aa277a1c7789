#include "level/Level.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int tileSize = 32;

// The first five fields of one block text, the way splitting it at ','
// would give them: empty fields dropped, later ones ignored.
struct BlockFields {
    std::array<std::string_view, 5> field;
    std::size_t count = 0;
};

// Cuts a row line into block texts at ':' and those into fields at ',' in
// a single pass over its bytes, calling take(text, fields) for every
// non-empty block text until take returns false. It gives exactly what
// splitting the line and then each piece would, without building lists:
// a large level is millions of blocks.
template <typename Take>
void forEachBlockText(std::string_view line, Take take)
{
    BlockFields fields;
    std::size_t pieceStart = 0;
    std::size_t fieldStart = 0;
    for (std::size_t at = 0;; ++at) {
        const bool lineEnd = at == line.size();
        const char c = lineEnd ? ':' : line[at];
        if (c != ',' && c != ':')
            continue;
        if (at > fieldStart && fields.count < fields.field.size())
            fields.field[fields.count++] = line.substr(fieldStart, at - fieldStart);
        fieldStart = at + 1;
        if (c == ':') {
            if (at > pieceStart && !take(line.substr(pieceStart, at - pieceStart), fields))
                return;
            fields.count = 0;
            pieceStart = at + 1;
        }
        if (lineEnd)
            return;
    }
}

// The white space of the "C" locale, which std::stoi skips.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a number the way std::stoi does (leading white space, a sign, digits
// up to the first non-digit; nothing when there is no digit or the value
// does not fit an int), without copying the text or throwing.
std::optional<int> toInt(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && isSpace(*at))
        ++at;
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '+' || *at == '-'))
        ++at;
    const char* const firstDigit = at;
    // Stops growing just past the int range, so any number of digits is safe.
    constexpr std::int64_t tooLarge = std::int64_t{INT_MAX} + 2;
    std::int64_t magnitude = 0;
    for (; at != end && *at >= '0' && *at <= '9'; ++at)
        if (magnitude < tooLarge)
            magnitude = magnitude * 10 + (*at - '0');
    if (at == firstDigit)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Reads the fields "name,tileX,tileY,solid,platform" into block; false,
// leaving block alone, when there are fewer than five or a tile number is not
// a number.
bool parseBlock(const BlockFields& fields, LevelBlock& block)
{
    if (fields.count < fields.field.size())
        return false;
    const std::optional<int> tileX = toInt(fields.field[1]);
    const std::optional<int> tileY = toInt(fields.field[2]);
    if (!tileX || !tileY)
        return false;
    block.name.assign(fields.field[0].data(), fields.field[0].size());
    block.tileX = *tileX;
    block.tileY = *tileY;
    block.solid = fields.field[3] == "t";
    block.platform = fields.field[4] == "t";
    return true;
}

// Reads the first `width` pieces of one row line into the row's cells, which
// are the fresh "Empty" blocks of a new grid. A piece that can't be read is
// reported and leaves its cell "Empty". The cells are filled in place rather
// than through setBlock: a large level is millions of them, and every one of
// them is inside the grid.
void readRow(std::string_view line, int y, LevelBlock* row, int width, const std::string& fileName)
{
    int x = 0;
    forEachBlockText(line, [&](std::string_view piece, const BlockFields& fields) {
        if (x >= width)
            return false;
        if (!parseBlock(fields, row[x])) {
            std::cout << "Could not parse block at " << x << "," << y << " in file '" << fileName << "'"
                      << std::endl;
            std::cout << "Text: " << piece << std::endl;
        }
        return ++x < width;
    });
}

// One line without its line end; false at the end of the input. A carriage
// return belongs to the line end only when a line feed follows it.
bool readLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!in.eof() && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The most a block text needs beyond its name: two numbers of up to 11
// characters ("-2147483648"), four commas, two flags and the colon.
constexpr std::size_t blockTextExtra = 2 * 11 + 7;

// Writes the block's text at out, which has room for it, and returns its end.
char* writeBlock(char* out, const LevelBlock& block)
{
    out = std::copy(block.name.begin(), block.name.end(), out);
    *out++ = ',';
    out = std::to_chars(out, out + 11, block.tileX).ptr;
    *out++ = ',';
    out = std::to_chars(out, out + 11, block.tileY).ptr;
    *out++ = ',';
    *out++ = block.solid ? 't' : 'f';
    *out++ = ',';
    *out++ = block.platform ? 't' : 'f';
    *out++ = ':';
    return out;
}

// An output stream buffer over a file descriptor. A failed write makes the
// stream go bad, so a full disk is noticed rather than lost. The megabyte
// buffer keeps a large level to a few dozen write calls.
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor) : descriptor(descriptor), buffer(1 << 20)
    {
        setp(buffer.data(), buffer.data() + buffer.size());
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        if (size <= epptr() - pptr()) {
            std::memcpy(pptr(), data, static_cast<std::size_t>(size));
            pbump(static_cast<int>(size));
            return size;
        }
        // Too big for what is left: send it straight on rather than copy it.
        if (!drain() || !writeAll(data, static_cast<std::size_t>(size)))
            return 0;
        return size;
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer.data(), buffer.data() + buffer.size());
        return written;
    }

    bool writeAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, size);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    int descriptor;
    std::vector<char> buffer;
};

// The permission bits the saved file should end up with: those of the file
// it replaces, or what a newly created file gets under the current umask.
mode_t permissionsFor(const std::string& target)
{
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A uniquely named file in the target's folder that takes the target's place
// only through commit; until then it is removed again, whatever happens. The
// unique name means a temporary left behind by a killed save is never in the
// way of a later one.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string target) : target(std::move(target)), temporary(this->target + ".XXXXXX")
    {
        descriptor = ::mkstemp(temporary.data());
        pending = descriptor >= 0;
    }

    ~ReplacementFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
        if (pending)
            ::unlink(temporary.c_str());
    }

    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    int fileDescriptor() const { return descriptor; }

    // Puts the written file on disk, then in the target's place. The fsync
    // comes before the rename so that a power cut leaves either the old
    // level or the whole new one, never a short file.
    bool commit()
    {
        const bool synced = ::fchmod(descriptor, permissionsFor(target)) == 0 && ::fsync(descriptor) == 0;
        const bool closed = ::close(descriptor) == 0;
        descriptor = -1;
        if (!synced || !closed || std::rename(temporary.c_str(), target.c_str()) != 0)
            return false;
        pending = false;
        syncFolder();
        return true;
    }

private:
    // Makes the rename itself durable. The new file is already in place, so
    // a folder that can't be synced is no reason to report a failed save.
    void syncFolder() const
    {
        std::string folder = std::filesystem::path(target).parent_path().string();
        if (folder.empty())
            folder = ".";
        const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (folderDescriptor < 0)
            return;
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }

    std::string target;
    std::string temporary;
    int descriptor = -1;
    bool pending = false; // the temporary file exists and is ours to remove
};

bool saveReplacing(const Level& level, const std::string& target)
{
    ReplacementFile file(target);
    if (!file.isOpen())
        return false;
    DescriptorOutput buffer(file.fileDescriptor());
    std::ostream out(&buffer);
    level.write(out);
    out.flush();
    return out && file.commit();
}
}

void Level::newLevel(int newWidth, int newHeight)
{
    const std::int64_t count = static_cast<std::int64_t>(newWidth) * newHeight;
    if (count < 0 || count > maxCells)
        throw std::length_error("level size out of range");
    // Built aside first, so a failed allocation leaves the level as it was.
    std::vector<LevelBlock> cells(static_cast<std::size_t>(count));
    blocks = std::move(cells);
    width = newWidth;
    height = newHeight;
}

LevelBlock Level::getBlock(int x, int y) const
{
    if (y < 0 || x < 0 || x >= width || y >= height)
        return LevelBlock("Boundery", 0, 0, true, false);
    return blocks[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void Level::setBlock(int x, int y, LevelBlock block)
{
    if (y < 0 || x < 0 || x >= width || y >= height) {
        std::cout << "Tried to set block outside level at " << x << "," << y << std::endl;
        return;
    }
    blocks[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
        = std::move(block);
}

sf::IntRect Level::getTileRect(int x, int y) const
{
    return sf::IntRect(x * tileSize, y * tileSize, tileSize, tileSize);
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
    try {
        std::ifstream in(name);
        if (!in.is_open()) {
            std::cout << "Could not open file '" << name << "'" << std::endl;
            return false;
        }
        return read(in, name);
    } catch (const std::exception&) {
        return false;
    }
}

bool Level::read(std::istream& in, const std::string& name)
{
    try {
        std::string line;
        if (!readLine(in, line))
            return false;
        const std::string_view header = line;
        const std::size_t comma = header.find(',');
        const std::optional<int> newWidth = toInt(header.substr(0, comma));
        const std::optional<int> newHeight
            = comma == std::string_view::npos ? newWidth : toInt(header.substr(comma + 1));
        if (!newWidth || !newHeight)
            return false;
        newLevel(*newWidth, *newHeight);
        fileName = name;
        // A file that ends right after its header has no info line and names no tileset.
        if (!readLine(in, infoLine))
            infoLine.clear();
        if (!readLine(in, tilesetFileName))
            tilesetFileName.clear();
        // Rows are stored one after another, so each row's cells follow the last.
        LevelBlock* row = blocks.data();
        for (int y = 0; y < height && readLine(in, line); ++y, row += width)
            readRow(line, y, row, width, fileName);
        // The end of the input is a finished read; a failing device is not.
        return !in.bad();
    } catch (const std::exception&) {
        return false;
    }
}

bool Level::save(std::string name) const
{
    bool saved = false;
    try {
        saved = saveReplacing(*this, name);
    } catch (const std::exception&) {
        // Out of memory while building the text; the old file is untouched.
    }
    if (!saved)
        std::cout << "Could not save file to '" << name << "'" << std::endl;
    return saved;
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
