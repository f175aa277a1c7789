#pragma once

#include "level/Level.h"
#include "level/LevelBlock.h"

#include <SFML/System/Vector2.hpp>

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
//
// Only whole lines count: a line cut short by a crash is not read.
class RecoveryJournal {
public:
    static std::string header(const std::string& levelPath);

    static void appendCells(std::string& journal, int y, int x, int count, const LevelBlock& block);
    static void appendSize(std::string& journal, sf::Vector2i size, sf::Vector2i shift);
    static void appendLevel(std::string& journal, sf::Vector2i size);

    struct Replayed {
        Level level;
        bool complete = true; // every whole line applied
    };
    // The base with the journal applied; nothing when the base can't be read
    // or the journal is not one. The base's own messages are not printed:
    // they were when it was first read.
    static std::optional<Replayed> replay(const std::string& baseFile, const std::string& journalFile);
    // Applies the changes of a journal's lines (after its two first) to the level.
    static bool apply(Level& level, std::istream& lines);
};
