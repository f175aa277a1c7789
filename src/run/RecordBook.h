#pragma once

#include "run/RunRecording.h"

#include <cstdint>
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
// With no folder it keeps nothing. And the rules of what makes a record.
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

    RecordBook() = default;
    explicit RecordBook(std::string folder);

    // The best run of this level file with this content; nothing when there
    // is none, when the file is not one, or when its level has changed since.
    std::optional<BestRun> read(const std::string& level, std::uint64_t digest) const;
    // Replaces the level's best run; false, saying so on `out`, when it can't.
    bool write(const BestRun& best, std::ostream& out) const;
    // The file the best run of a level with this content is kept in; empty without a folder.
    std::string fileFor(const std::string& level, std::uint64_t digest) const;

    static std::string text(const BestRun& best);
    static std::optional<BestRun> fromText(const std::string& text);

private:
    std::string folder;
};
