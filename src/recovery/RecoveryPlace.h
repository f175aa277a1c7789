#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// Where the unsaved work on one level file is kept between runs, in the
// user's state folder: the level as it was last read or written (a level
// file of its own, the base) and the journal of every change since. Both
// are named after the level file's full path, so that each level has its own.
class RecoveryPlace {
public:
    enum class State {
        None,  // nothing kept
        Fresh, // kept after the level file was last written
        Stale, // the level file was written after it
    };

    // For a level file as the command line names it (relative to the
    // current folder); the state folder is $XDG_STATE_HOME/quillhop.
    static RecoveryPlace of(const std::string& levelFile, const std::string& stateFolder);

    const std::string& level() const { return levelPath; }  // the level's full path
    const std::string& base() const { return basePath; }
    const std::string& journal() const { return journalPath; }

    State state() const;
    // When the journal was last written to.
    std::optional<std::filesystem::file_time_type> keptAt() const;
    // That time as the game prints it, in local time: "2026-12-25 14:03".
    static std::string timeText(std::filesystem::file_time_type time);
    // Removes the journal, then the base; true when nothing is left.
    bool remove() const;

private:
    std::string levelPath;
    std::string basePath;
    std::string journalPath;
};
