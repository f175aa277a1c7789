#include "recovery/RecoveryJournal.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>

namespace {
constexpr const char* firstLine = "quillhop recovery 1";

void appendNumber(std::string& text, long long number)
{
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// Reads "WORD NUMBER NUMBER ..." into the numbers; the rest of the line is `rest`.
bool numbers(std::istringstream& words, int* into, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(words >> into[i]))
            return false;
    return true;
}

// The level's reader prints what it can't parse; a replay reads a base
// that was read, and said so, before.
class Silenced {
public:
    Silenced() : saved(std::cout.rdbuf(&nothing)) {}
    ~Silenced() { std::cout.rdbuf(saved); }
    Silenced(const Silenced&) = delete;
    Silenced& operator=(const Silenced&) = delete;

private:
    class Nothing : public std::streambuf {
    protected:
        int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    } nothing;
    std::streambuf* saved;
};

bool applyLine(Level& level, const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "cells") {
        int at[3];
        if (!numbers(words, at, 3) || words.get() != ' ')
            return false;
        std::string text;
        std::getline(words, text);
        const std::optional<LevelBlock> block = Level::blockFromText(text);
        const int y = at[0], x = at[1], count = at[2];
        if (!block || y < 0 || y >= level.height || x < 0 || count < 1 || count > level.width - x)
            return false;
        for (int i = 0; i < count; ++i)
            level.blocks[level.indexOf(x + i, y)] = *block;
        return true;
    }
    if (word == "size") {
        int at[4];
        // The editor neither resizes to a negative size nor resizes a grid
        // of negative size; refused first, so that the differences below
        // stay within an int.
        if (!numbers(words, at, 4) || at[0] < 0 || at[1] < 0 || level.width < 0 || level.height < 0)
            return false;
        const int addColumns = at[0] - level.width;
        const int addRows = at[1] - level.height;
        const sf::Vector2i shift(at[2], at[3]);
        // A resize at one of the edges, as the editor makes them: at the
        // right and bottom nothing moves, at the left and top everything
        // moves with the edge.
        if (shift != sf::Vector2i(0, 0) && shift != sf::Vector2i(addColumns, addRows))
            return false;
        if (level.resizeRefusal(addColumns, addRows))
            return false;
        level.reshape(at[0], at[1], shift);
        return true;
    }
    if (word == "level") {
        int size[2];
        if (!numbers(words, size, 2))
            return false;
        try {
            level.newLevel(size[0], size[1]);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    return false;
}
}

std::string RecoveryJournal::header(const std::string& levelPath)
{
    return std::string(firstLine) + "\nfor " + levelPath + "\n";
}

void RecoveryJournal::appendCells(std::string& journal, int y, int x, int count, const LevelBlock& block)
{
    journal += "cells ";
    appendNumber(journal, y);
    journal += ' ';
    appendNumber(journal, x);
    journal += ' ';
    appendNumber(journal, count);
    journal += ' ';
    journal += Level::blockText(block);
    journal += '\n';
}

void RecoveryJournal::appendSize(std::string& journal, sf::Vector2i size, sf::Vector2i shift)
{
    journal += "size ";
    for (const int number : {size.x, size.y, shift.x}) {
        appendNumber(journal, number);
        journal += ' ';
    }
    appendNumber(journal, shift.y);
    journal += '\n';
}

void RecoveryJournal::appendLevel(std::string& journal, sf::Vector2i size)
{
    journal += "level ";
    appendNumber(journal, size.x);
    journal += ' ';
    appendNumber(journal, size.y);
    journal += '\n';
}

bool RecoveryJournal::apply(Level& level, std::istream& lines)
{
    std::string line;
    while (std::getline(lines, line)) {
        // A last line with no line end was cut short while it was written.
        if (lines.eof())
            return true;
        if (!applyLine(level, line))
            return false;
    }
    return true;
}

std::optional<RecoveryJournal::Replayed> RecoveryJournal::replay(
    const std::string& baseFile, const std::string& journalFile)
{
    std::ifstream journal(journalFile, std::ios::binary);
    std::string first;
    std::string forLine;
    if (!std::getline(journal, first) || first != firstLine || !std::getline(journal, forLine))
        return std::nullopt;
    Replayed replayed;
    {
        const Silenced quiet;
        if (!replayed.level.load(baseFile))
            return std::nullopt;
    }
    replayed.complete = apply(replayed.level, journal);
    return replayed;
}
