#include "level/Level.h"

#include "level/DurableFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

// The level's text: reading it (load, read) and writing it (save, write).
// The grid itself lives in Level.cpp, the safe replacement of the file in
// DurableFile.

namespace {

// The first five fields of one block text, the way splitting it at ','
// would give them: empty fields dropped, later ones ignored.
struct BlockFields {
    std::array<std::string_view, 5> field;
    std::size_t count = 0;
};

BlockFields fieldsOf(std::string_view piece)
{
    BlockFields fields;
    std::size_t start = 0;
    while (start <= piece.size() && fields.count < fields.field.size()) {
        std::size_t end = piece.find(',', start);
        if (end == std::string_view::npos)
            end = piece.size();
        if (end > start)
            fields.field[fields.count++] = piece.substr(start, end - start);
        start = end + 1;
    }
    return fields;
}

// The white space of the "C" locale, which std::stoi skips.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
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
    for (; at != end && isDigit(*at); ++at)
        if (magnitude < tooLarge)
            magnitude = magnitude * 10 + (*at - '0');
    if (at == firstDigit)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// A block from its text "name,tileX,tileY,solid,platform"; nothing when it
// has fewer than five fields or a tile number is not a number. Fields after
// the fifth are ignored.
std::optional<LevelBlock> parseBlock(std::string_view piece)
{
    const BlockFields fields = fieldsOf(piece);
    if (fields.count < fields.field.size())
        return std::nullopt;
    const std::optional<int> tileX = toInt(fields.field[1]);
    const std::optional<int> tileY = toInt(fields.field[2]);
    if (!tileX || !tileY)
        return std::nullopt;
    return LevelBlock(std::string(fields.field[0]), *tileX, *tileY, fields.field[3] == "t", fields.field[4] == "t");
}

// One to nine digits and the ',' after them: a number that needs no sign,
// no white space and no range check. Returns where the next field starts,
// or nothing when the text is not of that plain shape.
const char* plainNumber(const char* at, const char* end, int& value)
{
    const char* const first = at;
    int number = 0;
    for (; at != end && isDigit(*at) && at - first < 9; ++at)
        number = number * 10 + (*at - '0');
    if (at == first || at == end || *at != ',')
        return nullptr;
    value = number;
    return at + 1;
}

// The name of a default-constructed LevelBlock, which most cells of most
// levels keep.
constexpr std::string_view newCellName = "Empty";

// The first ',' or ':' from at on, or end. Looks at eight bytes at a time
// where it can: names differ in length from block to block, and a loop
// over single bytes mispredicts its exit for every one of millions of names.
const char* findFieldEnd(const char* at, const char* end)
{
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        const std::uint64_t commas = word ^ (ones * ',');
        const std::uint64_t colons = word ^ (ones * ':');
        // A byte of 0x80 marks a zero byte, the first of them exactly.
        const std::uint64_t found = ((commas - ones) & ~commas & highs) | ((colons - ones) & ~colons & highs);
        if (found)
            return at + __builtin_ctzll(found) / 8;
    }
#endif
    while (at != end && *at != ',' && *at != ':')
        ++at;
    return at;
}

// The shape every saved block has: a name without ',', two plain numbers and
// one-character flags, then the ':' or the line's end. For such a piece this
// reads what parseBlock reads, in one pass without cutting it up first; it
// is most of the cost of loading a large level. Appends the block and
// returns where the piece ends, or returns nothing and appends nothing for
// any other shape, which then takes the general way.
const char* appendPlainBlock(const char* at, const char* end, std::vector<LevelBlock>& cells)
{
    const char* const name = at;
    at = findFieldEnd(at, end);
    if (at == name || at == end || *at != ',')
        return nullptr;
    const std::size_t nameLength = static_cast<std::size_t>(at - name);
    int tileX = 0;
    int tileY = 0;
    if (!(at = plainNumber(at + 1, end, tileX)) || !(at = plainNumber(at, end, tileY)))
        return nullptr;
    if (end - at < 3 || at[0] == ',' || at[0] == ':' || at[1] != ',' || at[2] == ',' || at[2] == ':')
        return nullptr;
    const bool solid = at[0] == 't';
    const bool platform = at[2] == 't';
    at += 3;
    if (at != end && *at != ':')
        return nullptr;
    // Filled in place: the name is copied once, not once per constructor,
    // and not at all when it is the name a new cell already has.
    LevelBlock& block = cells.emplace_back();
    if (std::string_view(name, nameLength) != newCellName)
        block.name.assign(name, nameLength);
    block.tileX = tileX;
    block.tileY = tileY;
    block.solid = solid;
    block.platform = platform;
    return at;
}

// Appends the row's `width` cells to the grid being built: its first
// `width` block texts, then "Empty" for cells that no text reaches. A text
// that can't be read is reported and leaves its cell "Empty". Empty pieces
// between ':' are dropped, as splitting the line would drop them.
void readRow(std::string_view line, int y, std::vector<LevelBlock>& cells, int width, const std::string& fileName)
{
    const char* at = line.data();
    const char* const end = at + line.size();
    int x = 0;
    for (; x < width; ++x) {
        while (at != end && *at == ':')
            ++at;
        if (at == end)
            break;
        // The two parsers meet here. appendPlainBlock reads, in one pass and
        // in place, the one shape a save writes, which is nearly every piece
        // of a real file and most of the cost of loading a large one;
        // parseBlock reads every other text the format accepts (signs, white
        // space, empty or extra fields). The plain one gives up on anything
        // else rather than guess, so both read a plain piece alike.
        if (const char* pieceEnd = appendPlainBlock(at, end, cells)) {
            at = pieceEnd;
            continue;
        }
        const char* colon = static_cast<const char*>(std::memchr(at, ':', static_cast<std::size_t>(end - at)));
        const char* const pieceEnd = colon ? colon : end;
        const std::string_view piece(at, static_cast<std::size_t>(pieceEnd - at));
        if (std::optional<LevelBlock> block = parseBlock(piece)) {
            cells.push_back(std::move(*block));
        } else {
            std::cout << "Could not parse block at " << x << "," << y << " in file '" << fileName << "'"
                      << std::endl;
            std::cout << "Text: " << piece << std::endl;
            cells.emplace_back();
        }
        at = pieceEnd;
    }
    if (x < width)
        cells.resize(cells.size() + static_cast<std::size_t>(width - x));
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

std::optional<LevelBlock> Level::parseBlockText(std::string_view text)
{
    return parseBlock(text);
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
    // The grid is built up cell by cell as the rows are read, rather than
    // made "Empty" first and then overwritten, so that a large one is
    // written to memory once. Whatever stops the reading, the cells not read
    // are completed as "Empty", as if the grid had been made new first.
    std::size_t count = 0;
    bool replaced = false;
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
        count = cellCount(*newWidth, *newHeight);
        std::vector<LevelBlock> cells = reservedGrid(count);
        blocks = std::move(cells);
        width = *newWidth;
        height = *newHeight;
        replaced = true;

        fileName = name;
        // A file that ends right after its header has no info line and names no tileset.
        if (!readLine(in, infoLine))
            infoLine.clear();
        if (!readLine(in, tilesetFileName))
            tilesetFileName.clear();
        for (int y = 0; y < height && readLine(in, line); ++y)
            readRow(line, y, blocks, width, fileName);
        blocks.resize(count);
        // The end of the input is a finished read; a failing device is not.
        return !in.bad();
    } catch (const std::exception&) {
        // Within the room reserved, so this allocates nothing and can't throw.
        if (replaced)
            blocks.resize(count);
        return false;
    }
}

bool Level::save(std::string name) const
{
    bool saved = false;
    try {
        saved = DurableFile(name).replace([this](std::ostream& out) { write(out); });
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

std::optional<LevelBlock> Level::blockFromText(std::string_view text)
{
    return parseBlock(text);
}
