#pragma once

#include "run/RunRecording.h"

#include <cstdint>
#include <cstddef>
#include <iostream>
#include <optional>
#include <string>

// The best run of one level: which level file (its full path) with which
// content (its digest), and the run itself, whose length is the time.
struct BestRun {
    std::string level;
    std::uint64_t digest = 0;
    RunRecording run;
};

// Where the best runs are kept between starts: a file for each level file
// and content in a folder of their own ($XDG_STATE_HOME/quillhop/records/),
// named by a digest of the level's path and the level's digest and holding
// both, written crash-safe; an edit undone finds its level's record again.
// The folder is the game's own, kept private, and a record file that is no
// regular file of the user's (a link, a pipe) is left alone with a line
// saying why. With no folder it keeps nothing. And the rules of what makes
// a record.
class RecordBook {
public:
    enum class Verdict {
        First,  // no best time yet: this one is it
        Better, // faster than the best: the new best
        Equal,  // as fast: the best stays the one that got there first
        Worse,
        Edited, // the level changed during the run: timed, but no record
    };
    static Verdict judge(std::optional<int> bestUpdates, int updates, bool edited);
    static bool isRecord(Verdict verdict) { return verdict == Verdict::First || verdict == Verdict::Better; }

    // The longest file a best run is read from: more than the longest run kept needs.
    static constexpr std::size_t largestFile = std::size_t{16} << 20;

    RecordBook() = default;
    // `ownParts`: how many of the folder's last names are the game's own
    // folders, made private (the records folder, and the game's folder it is in).
    explicit RecordBook(std::string folder, int ownParts = 1);

    // The best run of this level file with this content; nothing when there
    // is none, when the file is not one, or when its level has changed
    // since. A file refused unread is said on `out`.
    std::optional<BestRun> read(const std::string& level, std::uint64_t digest, std::ostream& out = std::cout) const;
    // Replaces the level's best run; false, saying so on `out`, when it can't.
    bool write(const BestRun& best, std::ostream& out) const;
    // The file the best run of a level with this content is kept in; empty without a folder.
    std::string fileFor(const std::string& level, std::uint64_t digest) const;

    // The most gems a finished run of the level file with this content took,
    // kept beside its best run: the fastest run need not be the one that
    // took the most. Nothing when none is kept.
    std::optional<int> readGems(const std::string& level, std::uint64_t digest, std::ostream& out = std::cout) const;
    // Keeps `gems` as the level's most, if it is more than those kept; false, saying so on `out`, when it can't.
    bool keepGems(const std::string& level, std::uint64_t digest, int gems, std::ostream& out) const;
    // The file those gems are kept in; empty without a folder.
    std::string gemsFileFor(const std::string& level, std::uint64_t digest) const;

    static std::string text(const BestRun& best);
    static std::optional<BestRun> fromText(const std::string& text);

private:
    // The level's file of that kind, named by its path's digest and its content's; empty without a folder.
    std::string keptFile(const std::string& level, std::uint64_t digest, const char* extension) const;
    // A kept file's text, if it is there and may be read; a refusal said on
    // `out` as `notRead` says it, its % the file's name.
    std::optional<std::string> readText(
        const std::string& file, std::uintmax_t largest, const std::string& notRead, std::ostream& out) const;
    // Writes a kept file crash-safe into the folder, made ready first; false, saying so on `out`.
    bool replace(const std::string& file, const std::string& text, const std::string& what, std::ostream& out) const;

    std::string folder;
    int ownParts = 1;
};
