/*
 * Turns level edits into lines of text and rebuilds a level by running such lines over a base
 * file. The append functions only add to a string the caller holds, while writeWhole streams a
 * full snapshot. replay checks the header, loads the base, then has apply feed the remaining lines
 * one by one to applyLine. applyLine reads the formats that the append functions write, so the two
 * sides must change together. Order matters: cell and size lines are checked against the level as
 * the earlier lines left it.
 */
#include "recovery/RecoveryJournal.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"
#include "level/FileSource.h"

#include <charconv>
#include <new>
#include <ostream>
#include <sstream>

#include <fcntl.h>

namespace {
constexpr const char* firstLine = "quillhop recovery 1";

void appendNumber(std::string& text, long long number)
{
    // The longest long long takes 20 characters with its sign, so to_chars can't run out of room
    // and its error code isn't looked at.
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// Reads "WORD NUMBER NUMBER ..." into the numbers; the rest of the line is `rest`.
bool numbers(std::istringstream& words, int* into, int count)
{
    // A missing, non-numeric or int-overflowing word fails the read. On success the stream stands
    // right after the last digit, where the caller reads on.
    for (int i = 0; i < count; ++i)
        if (!(words >> into[i]))
            return false;
    return true;
}

bool applyLine(Level& level, const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "cells") {
        int at[3];
        // Takes exactly the one space that appendCells puts before the block's text; getline then
        // keeps the remainder as it stands.
        if (!numbers(words, at, 3) || words.get() != ' ')
            return false;
        std::string text;
        std::getline(words, text);
        const std::optional<LevelBlock> block = Level::blockFromText(text);
        const int y = at[0], x = at[1], count = at[2];
        // Everything is checked before the first cell is written, so a refused line changes
        // nothing. Comparing count with width - x avoids the sum x + count, which could overflow:
        // at width 10 and x 8, a count of 2 passes and 3 is refused.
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
        // From 10x5, "size 12 5 0 0" adds two columns at the right and "size 12 5 2 0" adds them
        // at the left; a shift of 1 0 would be refused.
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
    // The rest of the line, after the word and its space, whatever it holds.
    if (word == "info" || word == "tileset") {
        // With nothing after the word the text stays empty, and the line still counts as good: it
        // clears the field.
        std::string text;
        if (words.get() == ' ')
            std::getline(words, text);
        (word == "info" ? level.infoLine : level.tilesetFileName) = text;
        return true;
    }
    if (word == "level") {
        int size[2];
        if (!numbers(words, size, 2))
            return false;
        // Running out of memory here also ends as a refused line, so it doesn't reach the
        // bad_alloc handler in replay.
        try {
            level.newLevel(size[0], size[1]);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    // An unknown word or a blank line is refused, which ends the replay at that point.
    return false;
}
}

// replay compares the first of these lines exactly, but only needs the second to be there.
std::string RecoveryJournal::header(const std::string& levelPath)
{
    return std::string(firstLine) + "\nfor " + levelPath + "\n";
}

// The row comes before the column: "cells 3 5 2 ..." sets columns 5 and 6 of row 3.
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

// Both texts go in raw, since applyLine takes everything up to the line's end.
void RecoveryJournal::appendWords(std::string& journal, const Level& level)
{
    journal += "info ";
    journal += level.infoLine;
    journal += "\ntileset ";
    journal += level.tilesetFileName;
    journal += '\n';
}

// Writes each row as runs of equal blocks: for A A empty B it gives a run of 2 at x 0 and a run of
// 1 at x 3. Empty runs are left out, so replaying the lines restores the area only where it was
// empty beforehand.
void RecoveryJournal::appendNonEmpty(std::string& journal, const Level& level, const CellRect& area)
{
    const CellRect inside = area.clippedTo(level.width, level.height);
    const LevelBlock empty;
    for (int y = inside.origin.y; y < inside.end().y; ++y) {
        int x = inside.origin.x;
        while (x < inside.end().x) {
            const LevelBlock& block = level.cellAt(x, y);
            int end = x + 1;
            while (end < inside.end().x && sameBlock(level.cellAt(end, y), block))
                ++end;
            if (!sameBlock(block, empty))
                appendCells(journal, y, x, end - x, block);
            x = end;
        }
    }
}

void RecoveryJournal::writeWhole(std::ostream& out, const std::string& levelPath, const Level& level)
{
    // The size has to come first, as applyLine checks each cell line against the level's current
    // bounds.
    std::string words = header(levelPath);
    appendLevel(words, {level.width, level.height});
    appendWords(words, level);
    // Handing over one row at a time keeps the buffer small however tall the level is; a failed
    // stream ends the loop early.
    for (int y = 0; y < level.height && out; ++y) {
        appendNonEmpty(words, level, CellRect{{0, y}, {level.width, 1}});
        out.write(words.data(), static_cast<std::streamsize>(words.size()));
        words.clear();
    }
    // For a level without rows the loop never ran, and this write is what puts out the header and
    // words.
    out.write(words.data(), static_cast<std::streamsize>(words.size()));
}

// False means a refused line or a raised stop; in both cases the lines before it stay applied to
// the level.
bool RecoveryJournal::apply(Level& level, LineReader& lines, const std::atomic<bool>* stop)
{
    std::string line;
    while (lines.next(line)) {
        // Relaxed is enough, as the flag guards no other data.
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        // A last line with no line end was cut short while it was written.
        if (lines.ended())
            return true;
        if (!applyLine(level, line))
            return false;
    }
    return true;
}

std::optional<RecoveryJournal::Replayed> RecoveryJournal::replay(
    const std::string& baseFile, const std::string& journalFile, std::string& refusal)
{
    const std::atomic<bool> never{false};
    return replay(baseFile, journalFile, refusal, never);
}

std::optional<RecoveryJournal::Replayed> RecoveryJournal::replay(const std::string& baseFile,
    const std::string& journalFile, std::string& refusal, const std::atomic<bool>& stop)
{
    refusal.clear();
    try {
        GuardedFile::Opened journal = GuardedFile::openKept(journalFile, O_RDONLY, largestFile);
        if (!journal.isOpen()) {
            refusal = journal.refusal();
            return std::nullopt;
        }
        FileSource source(std::move(journal));
        LineReader lines(source);
        std::string first;
        std::string forLine;
        // Both header lines are consumed here, so apply starts at the first edit.
        if (!lines.next(first) || first != firstLine || !lines.next(forLine)) {
            refusal = "it is no journal of unsaved edits";
            return std::nullopt;
        }
        GuardedFile::Opened base = GuardedFile::openKept(baseFile, O_RDONLY, largestFile);
        if (!base.isOpen()) {
            refusal = "its base '" + EscapedText::of(baseFile) + "': " + base.refusal();
            return std::nullopt;
        }
        Replayed replayed;
        if (!replayed.level.load(std::move(base), baseFile)) {
            refusal = "its base '" + EscapedText::of(baseFile) + "' is no level";
            return std::nullopt;
        }
        // A refused line doesn't fail the replay: the level comes back with the edits before it,
        // and complete is false.
        replayed.complete = apply(replayed.level, lines, &stop);
        // apply returns false for a stop and for a bad line alike, so the flag itself is asked. A
        // stop raised after the last line also discards the level.
        if (stop.load()) {
            refusal = "it was given up";
            return std::nullopt;
        }
        return replayed;
    } catch (const std::bad_alloc&) {
        // Other exceptions pass through to the caller; BackgroundReplay::run turns the standard
        // ones into a refusal.
        refusal = "there is not memory enough for it";
        return std::nullopt;
    }
}

std::optional<RecoveryJournal::Replayed> RecoveryJournal::replay(
    const std::string& baseFile, const std::string& journalFile)
{
    std::string refusal;
    return replay(baseFile, journalFile, refusal);
}
