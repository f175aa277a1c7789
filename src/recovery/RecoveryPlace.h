#pragma once

#include "framework/GuardedFile.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the unsaved work on one level file is kept between runs, in the
// user's state folder: the level as it was last read or written (a level
// file of its own, the base) and the journal of every change since. Both
// are named after the level file's full path, so that each level has its own.
//
// One game at a time keeps a level's recovery in one place: it holds the
// place's lock while it runs. A second game on the same level keeps its own
// beside it, in the next place that is free (the same names with "-2", "-3"
// and so on), so that neither game's edits mix with or remove the other's.
class RecoveryPlace {
public:
    enum class State {
        None,  // nothing kept
        Fresh, // kept after the level file was last written
        Stale, // the level file was written after it
    };

    // The most places one level has: as many games on it at once.
    static constexpr int mostPlaces = 99;

    // Holds a place for this game: no other takes it while this lives.
    class Lock {
    public:
        bool held() const { return file.isOpen(); }
        // Removes the lock's own file and lets the place go.
        void release();

    private:
        friend class RecoveryPlace;
        GuardedFile::Opened file; // its open file holds the lock
        std::string path;
    };

    // For a level file as the command line names it (relative to the
    // current folder); the state folder is $XDG_STATE_HOME/quillhop. The
    // first place of the level's; `number` gives another.
    static RecoveryPlace of(const std::string& levelFile, const std::string& stateFolder, int number = 1);

    const std::string& level() const { return levelPath; }  // the level's full path
    const std::string& base() const { return basePath; }
    const std::string& journal() const { return journalPath; }
    int number() const { return placeNumber; }
    // The same level's place of another number.
    RecoveryPlace numbered(int number) const;

    State state() const;
    // When the journal was last written to.
    std::optional<std::filesystem::file_time_type> keptAt() const;
    // That time as the game prints it, in local time: "2026-12-25 14:03".
    static std::string timeText(std::filesystem::file_time_type time);
    // Removes the journal, then the base; true when nothing is left.
    bool remove() const;

    // Whether another game (another open file of this process too) holds this place now.
    bool heldByAnotherGame() const;
    // Takes this place for this game, making the state folder where
    // missing; nothing held when another game has it or it cannot be made
    // (`refusal` then says why, or is empty for another game's).
    Lock take(std::string& refusal) const;
    // This place if it is free, else the first free one after it, taken.
    // `refusal` says why when none could be taken for another reason than
    // other games; the place is then this one, unheld.
    std::pair<RecoveryPlace, Lock> takeFirstFree(std::string& refusal) const;
    // Every place of this level that holds a journal, the newest first.
    std::vector<RecoveryPlace> keptPlaces() const;

private:
    std::string levelPath;
    std::string stem; // the state folder and the names' common start
    std::string basePath;
    std::string journalPath;
    std::string lockPath;
    int placeNumber = 1;
};
