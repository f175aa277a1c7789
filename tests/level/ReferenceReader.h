#pragma once

// The level reader as the format defines it, spelled out the plainest way:
// a row line cut with split and converted with std::stoi, and a whole text
// read line by line with std::getline, as the first reader read it. The
// real reader reads large pieces, cuts lines in place and parses rows on
// several threads; it must come out exactly like this. With the random
// row lines that the checks feed to both.

#include "framework/EscapedText.h"
#include "level/Level.h"

#include <cstddef>
#include <istream>
#include <list>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace reference {

// Reads row `y` of `level` from `line` as splitting defines it; returns the
// messages it prints.
inline std::string row(Level& level, const std::string& line, int y = 0, const std::string& fileName = "Test.txt")
{
    std::ostringstream messages;
    int x = 0;
    for (const std::string& piece : Level::split(line, ':')) {
        if (x >= level.width)
            break;
        LevelBlock block;
        try {
            const std::list<std::string> fields = Level::split(piece, ',');
            if (fields.size() < 5)
                throw std::invalid_argument("fewer than five fields");
            auto field = fields.begin();
            LevelBlock parsed;
            parsed.name = *field++;
            parsed.tileX = std::stoi(*field++);
            parsed.tileY = std::stoi(*field++);
            parsed.solid = *field++ == "t";
            parsed.platform = *field == "t";
            block = parsed;
        } catch (const std::logic_error&) {
            // Shown as the game shows outside text, with any control bytes escaped.
            messages << "Could not parse block at " << x << "," << y << " in file '" << EscapedText::of(fileName)
                     << "'\nText: " << EscapedText::of(piece) << "\n";
        }
        level.setBlock(x, y, block);
        ++x;
    }
    return messages.str();
}

// One line without its line end, a carriage return before the line feed
// belonging to the line end.
inline bool line(std::istream& in, std::string& text)
{
    if (!std::getline(in, text))
        return false;
    if (!in.eof() && !text.empty() && text.back() == '\r')
        text.pop_back();
    return true;
}

inline std::optional<int> number(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

struct Result {
    bool loaded = false;
    std::string output;
};

// The whole text, line by line.
inline Result read(Level& level, std::istream& in, const std::string& fileName)
{
    Result result;
    try {
        std::string text;
        if (!line(in, text))
            return result;
        const std::size_t comma = text.find(',');
        const std::optional<int> width = number(text.substr(0, comma));
        const std::optional<int> height = comma == std::string::npos ? width : number(text.substr(comma + 1));
        if (!width || !height)
            return result;
        level.newLevel(*width, *height);
        level.fileName = fileName;
        if (!line(in, level.infoLine))
            level.infoLine.clear();
        if (!line(in, level.tilesetFileName))
            level.tilesetFileName.clear();
        for (int y = 0; y < level.height && line(in, text); ++y)
            result.output += row(level, text, y, fileName);
        result.loaded = !in.bad();
    } catch (const std::exception&) {
        result.loaded = false;
    }
    return result;
}

inline std::size_t pick(std::mt19937& random, std::size_t count)
{
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

// A row line of pieces of any fields the format knows and many it does not.
inline std::string fieldLine(std::mt19937& random)
{
    using namespace std::string_literals;
    static const std::vector<std::string> fieldTexts = {"t", "f", "T", "4", "-1", "+3", " 7", "4.5", "x", "", "-",
        "+", "2147483647", "2147483648", "-2147483648", "-2147483649", "00012", "\t9", "\0005"s, "5\0x"s, "\r",
        "Block", " Name "};
    std::string text;
    const std::size_t pieces = pick(random, 7);
    for (std::size_t p = 0; p < pieces; ++p) {
        const std::size_t fields = pick(random, 8);
        for (std::size_t f = 0; f < fields; ++f)
            text += fieldTexts[pick(random, fieldTexts.size())] + (pick(random, 6) == 0 ? ",," : ",");
        text += pick(random, 5) == 0 ? "::" : ":";
    }
    return text;
}

// A row line of pieces of the shape a save writes and ones a character or
// two away from it.
inline std::string savedShapeLine(std::mt19937& random)
{
    static const std::vector<std::string> names = {"Block", "Empty", "Platform", "a", "Ab c", "x\r", " "};
    static const std::vector<std::string> numbers = {"0", "4", "12", "007", "123456789", "999999999", "1234567890",
        "2147483647", "2147483648"};
    static const std::vector<std::string> flags = {"t", "f", "T", "x", "tt", "\r"};
    static const std::string strayCharacters = ",:-+ 0t\r9";
    const auto any = [&](const std::vector<std::string>& texts) { return texts[pick(random, texts.size())]; };
    std::string text;
    const std::size_t pieces = 1 + pick(random, 6);
    for (std::size_t p = 0; p < pieces; ++p) {
        std::string piece = any(names) + "," + any(numbers) + "," + any(numbers) + "," + any(flags) + "," + any(flags);
        for (std::size_t m = pick(random, 3); m > 0; --m) {
            const std::size_t at = pick(random, piece.size() + 1);
            const char c = strayCharacters[pick(random, strayCharacters.size())];
            switch (pick(random, 3)) {
            case 0: piece.insert(at, 1, c); break;
            case 1: if (at < piece.size()) piece[at] = c; break;
            default: if (at < piece.size()) piece.erase(at, 1); break;
            }
        }
        text += piece;
        if (p + 1 < pieces || pick(random, 2) == 0)
            text += pick(random, 6) == 0 ? "::" : ":";
    }
    // A carriage return right before the line feed belongs to the line end.
    if (text.back() == '\r')
        text += ':';
    return text;
}

}
