#include "level/RowText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// The most a block text needs beyond its name: two numbers of up to 11
// characters ("-2147483648"), four commas, two flags and the colon.
constexpr std::size_t blockTextExtra = 2 * 11 + 7;

// Copies a short text with two fixed-size copies that overlap in the
// middle, which compile to plain loads and stores; a call to memcpy for the
// few bytes of each of millions of cells costs more than the copy.
char* copyShort(char* out, const char* from, std::size_t size)
{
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
    if (size > 16 && size <= 32) {
        std::memcpy(out, from, 16);
        std::memcpy(out + size - 16, from + size - 16, 16);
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
}

std::size_t RowText::room(const LevelBlock& block)
{
    return block.name.size() + blockTextExtra;
}

char* RowText::write(char* out, const LevelBlock& block)
{
    out = copyShort(out, block.name.data(), block.name.size());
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

std::string RowText::header(int width, int height, const std::string& infoLine, const std::string& tilesetFileName)
{
    return std::to_string(width) + ',' + std::to_string(height) + '\n' + infoLine + '\n' + tilesetFileName + '\n';
}

std::string_view RowText::of(const LevelBlock* cells, int width)
{
    std::size_t used = 0;
    for (int x = 0; x < width; ++x) {
        const std::size_t most = room(cells[x]) + 1; // and the line end
        if (row.size() - used < most)
            row.resize(std::max(2 * row.size(), used + most));
        used = static_cast<std::size_t>(write(row.data() + used, cells[x]) - row.data());
    }
    row[used++] = '\n';
    return std::string_view(row.data(), used);
}
