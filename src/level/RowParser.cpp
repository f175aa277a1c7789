#include "level/RowParser.h"

#include "framework/EscapedText.h"
#include "level/TextNumber.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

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

// A block from its text "name,tileX,tileY,solid,platform"; nothing when it
// has fewer than five fields or a tile number is not a number. Fields after
// the fifth are ignored.
std::optional<LevelBlock> parseBlock(std::string_view piece)
{
    const BlockFields fields = fieldsOf(piece);
    if (fields.count < fields.field.size())
        return std::nullopt;
    const std::optional<int> tileX = textToInt(fields.field[1]);
    const std::optional<int> tileY = textToInt(fields.field[2]);
    if (!tileX || !tileY)
        return std::nullopt;
    return LevelBlock(std::string(fields.field[0]), *tileX, *tileY, fields.field[3] == "t", fields.field[4] == "t");
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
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

// The name of a default-constructed LevelBlock, which every cell holds
// before its text is read, and most cells of most levels keep.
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
// is most of the cost of loading a large level. Fills the cell and returns
// where the piece ends, or returns nothing and leaves the cell alone for
// any other shape, which then takes the general way.
const char* readPlainBlock(const char* at, const char* end, LevelBlock& cell)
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
    // The name is copied once, and not at all when it is the one the cell has.
    if (std::string_view(name, nameLength) != newCellName)
        cell.name.assign(name, nameLength);
    cell.tileX = tileX;
    cell.tileY = tileY;
    cell.solid = solid;
    cell.platform = platform;
    return at;
}

void appendNumber(std::string& text, int value)
{
    char digits[12];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, static_cast<std::size_t>(end - digits));
}

}

// Empty pieces between ':' are dropped, as splitting the line would drop them.
void RowParser::parse(std::string_view line, int y, LevelBlock* row, int width)
{
    const char* at = line.data();
    const char* const end = at + line.size();
    for (int x = 0; x < width; ++x) {
        while (at != end && *at == ':')
            ++at;
        if (at == end)
            return;
        // The two parsers meet here. readPlainBlock reads, in one pass and
        // in place, the one shape a save writes, which is nearly every piece
        // of a real file and most of the cost of loading a large one;
        // parseBlock reads every other text the format accepts (signs, white
        // space, empty or extra fields). The plain one gives up on anything
        // else rather than guess, so both read a plain piece alike.
        if (const char* pieceEnd = readPlainBlock(at, end, row[x])) {
            at = pieceEnd;
            continue;
        }
        const char* colon = static_cast<const char*>(std::memchr(at, ':', static_cast<std::size_t>(end - at)));
        const char* const pieceEnd = colon ? colon : end;
        const std::string_view piece(at, static_cast<std::size_t>(pieceEnd - at));
        if (std::optional<LevelBlock> block = parseBlock(piece))
            row[x] = std::move(*block);
        else
            reportUnparsable(x, y, piece);
        at = pieceEnd;
    }
}

std::optional<LevelBlock> RowParser::block(std::string_view text)
{
    return parseBlock(text);
}

void RowParser::reportUnparsable(int x, int y, std::string_view piece)
{
    messages += "Could not parse block at ";
    appendNumber(messages, x);
    messages += ',';
    appendNumber(messages, y);
    messages += " in file '";
    messages += EscapedText::of(fileName);
    messages += "'\nText: ";
    messages += EscapedText::of(piece);
    messages += '\n';
}
