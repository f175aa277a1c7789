/*
 * Derives the recovery files' paths from a level file's path and judges by write times whether
 * what they hold is newer than the level. Everything starts from of, which settles the three
 * paths; the other methods ask the file system anew at each call and keep no result. The journal
 * alone decides whether a recovery exists, so a base left by itself counts as none.
 */
#include "recovery/RecoveryPlace.h"

#include "framework/PathDigest.h"

#include <ctime>
#include <system_error>

namespace {
std::optional<std::filesystem::file_time_type> writtenAt(const std::string& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return time;
}
}

RecoveryPlace RecoveryPlace::of(const std::string& levelFile, const std::string& stateFolder)
{
    // The file itself, through any links: the level saved through a link and
    // the one it names are one level with one recovery.
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(levelFile, error), error);
    if (error)
        full = std::filesystem::absolute(levelFile, error);
    RecoveryPlace place;
    place.levelPath = full.string();
    // The digest of the full path keeps levels of the same name in different folders apart.
    const std::string stem = (std::filesystem::path(stateFolder) / full.filename()).string() + "-" + PathDigest::of(place.levelPath);
    place.journalPath = stem + ".recovery";
    place.basePath = stem + ".recovery-base.txt";
    return place;
}

RecoveryPlace::State RecoveryPlace::state() const
{
    const auto kept = keptAt();
    if (!kept)
        return State::None;
    const auto levelWritten = writtenAt(levelPath);
    // With no level file the recovery is Fresh; equal times count as Stale.
    return !levelWritten || *kept > *levelWritten ? State::Fresh : State::Stale;
}

std::optional<std::filesystem::file_time_type> RecoveryPlace::keptAt() const
{
    return writtenAt(journalPath);
}

std::string RecoveryPlace::timeText(std::filesystem::file_time_type time)
{
    // The file clock to the system clock, through the difference of now on each.
    const auto system = std::chrono::system_clock::now()
        + std::chrono::duration_cast<std::chrono::system_clock::duration>(time - std::filesystem::file_time_type::clock::now());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool RecoveryPlace::remove() const
{
    // A file already missing is no error here. The journal goes first so that it isn't left
    // without its base, and its result is saved because the second call overwrites error.
    std::error_code error;
    std::filesystem::remove(journalPath, error);
    const bool journalGone = !error;
    std::filesystem::remove(basePath, error);
    return journalGone && !error;
}
