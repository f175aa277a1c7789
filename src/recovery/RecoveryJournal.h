#pragma once

#include "level/CellRect.h"
#include "level/Level.h"
#include "level/LineReader.h"
#include "level/LevelBlock.h"

#include <SFML/System/Vector2.hpp>

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

// The journal of changes that turns the level as it was last read or written
// (the base, a level file) into the level with its unsaved edits: text, a
// line a change, appended as the edits are made. What it says of each change
// is its result, not the edit, so that it is read back without a history:
//
//   quillhop recovery 1          the first line
//   for PATH                     the level file it belongs to
//   cells Y X N BLOCK            N cells of row Y from column X now hold
//                                BLOCK, in the level file's own words
//   size W H DX DY               the grid is W x H cells, the cell that was
//                                at (0, 0) now at (DX, DY); the cells it
//                                gained are "Empty" (cells lines follow)
//   level W H                    a new grid of W x H "Empty" cells
//   info TEXT                    the level's info line is TEXT
//   tileset NAME                 the level's tileset is NAME
//
// Only whole lines count: a line cut short by a crash is not read.
//
// Both files are opened as the files the game keeps are (GuardedFile): a
// link, a pipe or a file larger than a level could make is refused unread.
class RecoveryJournal {
public:
    // The most a journal or its base may hold: the largest level's text, twice over.
    static constexpr std::size_t largestFile = std::size_t{4} << 30;

    static std::string header(const std::string& levelPath);

    static void appendCells(std::string& journal, int y, int x, int count, const LevelBlock& block);
    static void appendSize(std::string& journal, sf::Vector2i size, sf::Vector2i shift);
    static void appendLevel(std::string& journal, sf::Vector2i size);
    // The level's info line and tileset name, as its file holds them.
    static void appendWords(std::string& journal, const Level& level);
    // The cells of `area` that are not "Empty", as cells lines: runs of one block along each row.
    static void appendNonEmpty(std::string& journal, const Level& level, const CellRect& area);
    // The header and the level as a whole ("level", its words, then its cells), a row
    // at a time: a journal that gives the level whatever its base holds.
    static void writeWhole(std::ostream& out, const std::string& levelPath, const Level& level);

    struct Replayed {
        Level level;
        bool complete = true; // every whole line applied
    };
    // The base with the journal applied; nothing, with `refusal` saying why
    // ("it is a symbolic link"), when the base can't be read or the journal
    // is not one. The base's own messages are not printed: they were when it
    // was first read. Prints nothing, so that it may run on any thread.
    static std::optional<Replayed> replay(
        const std::string& baseFile, const std::string& journalFile, std::string& refusal);
    static std::optional<Replayed> replay(const std::string& baseFile, const std::string& journalFile);
    // The same, given up between two lines once `stop` is set (refused,
    // "it was given up"): a replay on a thread of its own at the game's close.
    static std::optional<Replayed> replay(const std::string& baseFile, const std::string& journalFile,
        std::string& refusal, const std::atomic<bool>& stop);
    // Applies the changes of a journal's lines (after its two first) to the
    // level; false at the first line that is no change the level can take.
    static bool apply(Level& level, LineReader& lines, const std::atomic<bool>* stop = nullptr);
};
