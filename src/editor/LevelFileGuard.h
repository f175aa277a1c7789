#pragma once

#include "framework/Announcer.h"
#include "framework/FileIdentity.h"

#include <ctime>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

// Keeps a save from replacing, unseen, a level file the game does not
// hold: one it could not read (a size over the cap, a header that is none,
// too little memory) is moved aside to a name of its own before the save,
// and one another program has changed since the game read or wrote it (a
// text editor, a checkout) is replaced only by a second save. It tells the
// file by its identity (device, inode, size, modification time), never by
// reading it again.
class LevelFileGuard {
public:
    // The lines go to `out`; `now` gives the time the moved file is named by.
    explicit LevelFileGuard(std::ostream& out, std::function<std::time_t()> now = [] { return std::time(nullptr); });
    // The same, saying its lines through the game's announcer, which outlives it.
    explicit LevelFileGuard(Announcer& announcer, std::function<std::time_t()> now = [] { return std::time(nullptr); });

    // After a read of `path`: `refusal` says why a file that is there was
    // not read (empty: read, missing or empty), and is said at once.
    void read(const std::string& path, const std::string& refusal);
    // Before a save to `path`: whether it may go ahead. A file not read
    // moves aside first; a file changed since is left for the next save,
    // and a line says so. A path the game never read is not looked at.
    bool clearForSave(const std::string& path);
    // After a save wrote `path`: the file holds the level now.
    void saved(const std::string& path);

    // The name a file not read is moved to at `time`: `path` with
    // ".unreadable-" and the local time (20261101-184500), then "-2", "-3"
    // and on where one of those is taken.
    static std::string asideName(const std::string& path, std::time_t time, int attempt);

private:
    // Moves the file not read aside; false (and a line) when it cannot be.
    bool moveAside(const std::string& path);

    std::shared_ptr<Announcer> voice; // its own, or the game's (not owned)
    std::function<std::time_t()> now;
    std::string file;        // the path read, or none yet
    FileIdentity asKnown;    // the file when the game last read or wrote it
    bool notRead = false;    // it was there and could not be read
    std::optional<FileIdentity> warnedOf; // the changed file the last save left alone
};
