#pragma once

#include "run/RecordBook.h"

#include <cstddef>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The levels a player plays through and makes: the bundled ones in the
// order their list (levels.txt) gives, each with the time of its recorded
// run as its target, then the player's own: the levels of their folder
// ($XDG_DATA_HOME/quillhop/levels/) by name, and the --user-level level
// where it is. It reads files only: the level select shows it.
class LevelSet {
public:
    enum class Kind { Bundled, Players, UserLevel };
    struct Entry {
        std::string name; // as the select shows it
        std::string file; // the level file's path
        Kind kind = Kind::Bundled;
        std::optional<int> targetUpdates; // the recorded run's time, for a bundled level that has one
    };
    // What the player has made of a level as it is now: the best time and
    // the most gems of its best runs kept for this file and content.
    struct Progress {
        std::optional<int> bestUpdates;
        std::optional<int> bestGems;
        int gems = 0; // the level's own, 0 on a level without gems
    };

    static constexpr const char* listName = "levels.txt";

    LevelSet() = default;
    explicit LevelSet(std::vector<Entry> levels) : entries(std::move(levels)) {}
    // The list in `bundledFolder` (missing: no bundled levels), the levels
    // of `playersFolder`, and `userLevel` if that file is there; a line of
    // the list that names no file of its folder is said on `out` and skipped.
    static LevelSet read(const std::string& bundledFolder, const std::string& playersFolder,
        const std::string& userLevel, std::ostream& out = std::cout);
    // The names a list gives, in order: a name a line, blank lines and those
    // starting with # skipped, spaces and a carriage return around it trimmed.
    // A name with a slash or that starts with a dot leads out of the list's
    // folder and is refused (in `refused`), and so is one given twice.
    static std::vector<std::string> listedNames(const std::string& text, std::vector<std::string>& refused);
    // "Level 2" before "Level 10": runs of digits compared as numbers, the rest without case.
    static bool namedBefore(const std::string& first, const std::string& second);

    const std::vector<Entry>& levels() const { return entries; }
    // The level after the one at `index`, in the order shown; none after the last.
    std::optional<std::size_t> next(std::size_t index) const;
    // The entry of that file (by its full path), if it is one of the set's.
    std::optional<std::size_t> find(const std::string& file) const;

    // $XDG_DATA_HOME/quillhop/levels (as UserLevel's folder); empty without one.
    static std::string playersFolder();
    // The player's folder made ready (made private where missing); empty, or why it is not.
    static std::string prepare(const std::string& playersFolder);
    // The first of "Level 1.txt", "Level 2.txt", ... that is not in the folder.
    static std::string newLevelFile(const std::string& playersFolder);

    // The entry's best time and gems as `records` keeps them; nothing for a
    // level that cannot be read. Reads the level to know its content.
    static Progress progress(const Entry& entry, const RecordBook& records);
    // The level file as one name whatever way it was named (relative, through
    // links): the name its records are kept by.
    static std::string fullPath(const std::string& file);

private:
    std::vector<Entry> entries;
};
