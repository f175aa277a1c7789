/*
 * Names the files of one level's recovery places, tells what they hold, and shares them out among
 * running games by file locks. of() builds the stem from the level's full path and numbered()
 * derives the journal, base and lock names from it. take() must succeed before a game may call a
 * place its own, and takeFirstFree() tries places in turn until one does. Existence and age are
 * read from the disk at each call and never cached, so two calls may answer differently.
 */
#include "recovery/RecoveryPlace.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"
#include "framework/PathDigest.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// No time for a file that is missing or cannot be read; callers take that as "not there" rather
// than as a failure.
std::optional<std::filesystem::file_time_type> writtenAt(const std::string& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return time;
}

// A write lock on the whole of a file, as an open file's own (not the
// process's): two keepers in one process exclude each other too.
struct flock wholeFile(short type)
{
    // Zeroed, so the start and the length are both 0: for fcntl a length of 0 reaches to the
    // file's end, however far it grows. The process id must be 0 too for locks owned by an open
    // file.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Sought by keptPlaces() at the very end of a name, so ".recovery-base.txt" and ".recovery-lock"
// do not pass for journals.
const char* const journalEnd = ".recovery";
}

void RecoveryPlace::Lock::release()
{
    if (!held())
        return;
    // Removed while held: a game that opens it meanwhile finds, once it
    // holds it, that the name is another file's, and tries again.
    ::unlink(path.c_str());
    // Only after the unlink: once the lock is let go, the name may belong to the next game's lock
    // file, and unlinking would remove that one.
    file = GuardedFile::Opened();
}

RecoveryPlace RecoveryPlace::of(const std::string& levelFile, const std::string& stateFolder, int number)
{
    // The file itself, through any links: the level saved through a link and
    // the one it names are one level with one recovery.
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(levelFile, error), error);
    // Where links cannot be resolved, as in a loop of them, the absolute path still gives the
    // level a name that does not hang on the current folder.
    if (error)
        full = std::filesystem::absolute(levelFile, error);
    RecoveryPlace place;
    place.levelPath = full.string();
    place.stem = (std::filesystem::path(stateFolder) / full.filename()).string() + "-" + PathDigest::of(place.levelPath);
    return place.numbered(number);
}

RecoveryPlace RecoveryPlace::numbered(int number) const
{
    RecoveryPlace place = *this;
    place.placeNumber = number;
    // Built from the stem and not from this place's own names, so place 3 asked of place 2 ends in
    // "-3" and not in "-2-3". The first place has no number at all, which keptPlaces() relies on
    // when it reads names back.
    const std::string name = stem + (number == 1 ? "" : "-" + std::to_string(number));
    place.journalPath = name + journalEnd;
    place.basePath = name + ".recovery-base.txt";
    place.lockPath = name + ".recovery-lock";
    return place;
}

RecoveryPlace::State RecoveryPlace::state() const
{
    const auto kept = keptAt();
    if (!kept)
        return State::None;
    const auto levelWritten = writtenAt(levelPath);
    // Equal times count as Stale, since only a strictly later journal is Fresh. A level file that
    // is gone leaves a kept journal Fresh: there is nothing newer to set against it.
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
    std::error_code error;
    std::filesystem::remove(journalPath, error);
    // Kept before the next call overwrites `error`. A file that was not there is no error, so
    // removing twice still gives true. With the journal gone first, state() says None even if the
    // base then stays behind.
    const bool journalGone = !error;
    std::filesystem::remove(basePath, error);
    return journalGone && !error;
}

bool RecoveryPlace::heldByAnotherGame() const
{
    // Opened without O_CREAT, so that merely asking leaves no lock file behind. No file that opens
    // is answered as no holder.
    const GuardedFile::Opened file = GuardedFile::openKept(lockPath, O_RDONLY, 0);
    if (!file.isOpen())
        return false;
    struct flock lock = wholeFile(F_WRLCK);
    // F_OFD_GETLK takes no lock: it overwrites `lock` with one that stands in the way, or sets its
    // type to F_UNLCK when a write lock could be had.
    return ::fcntl(file.fileDescriptor(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

RecoveryPlace::Lock RecoveryPlace::take(std::string& refusal) const
{
    refusal = GuardedFile::prepareFolder(std::filesystem::path(stem).parent_path().string(), 1);
    if (!refusal.empty())
        return {};
    // A few rounds: each one lost only to a game that let the place go and
    // removed its lock's file at that very moment.
    for (int round = 0; round < 8; ++round) {
        GuardedFile::Opened file = GuardedFile::openKept(lockPath, O_RDWR | O_CREAT, 0);
        if (!file.isOpen()) {
            refusal = "its lock '" + EscapedText::of(lockPath) + "': " + file.refusal();
            return {};
        }
        struct flock lock = wholeFile(F_WRLCK);
        // Does not wait. EAGAIN or EACCES means that another open file has the lock; `refusal`
        // then stays empty, which is how takeFirstFree() tells a busy place from a real failure.
        if (::fcntl(file.fileDescriptor(), F_OFD_SETLK, &lock) != 0) {
            if (errno != EAGAIN && errno != EACCES)
                refusal = "its lock '" + EscapedText::of(lockPath) + "': " + GuardedFile::reasonOf(errno);
            return {};
        }
        // The lock is on the open file, not on its name. If the former holder unlinked it between
        // our open and our lock, we hold a nameless file while a third game can create and lock a
        // new one under the same name. So device and number must match what the name leads to now,
        // or the round starts again.
        struct stat held {};
        struct stat named {};
        if (::fstat(file.fileDescriptor(), &held) != 0 || ::lstat(lockPath.c_str(), &named) != 0
            || held.st_dev != named.st_dev || held.st_ino != named.st_ino)
            continue;
        Lock taken;
        taken.file = std::move(file);
        taken.path = lockPath;
        return taken;
    }
    // Eight rounds lost: nothing held and an empty `refusal`, the same answer as for a busy place.
    return {};
}

std::pair<RecoveryPlace, RecoveryPlace::Lock> RecoveryPlace::takeFirstFree(std::string& refusal) const
{
    for (int other = placeNumber; other <= mostPlaces; ++other) {
        const RecoveryPlace place = numbered(other);
        Lock lock = place.take(refusal);
        if (lock.held())
            return {place, std::move(lock)};
        // A reason means a failure and not a busy place, so the search ends here instead of going
        // on to the next number.
        if (!refusal.empty())
            break;
    }
    // take() leaves a busy place without words, so running out is worded here: an unheld lock from
    // this method comes with a non-empty `refusal`.
    if (refusal.empty())
        refusal = "every one of its " + std::to_string(mostPlaces) + " places is kept by another game";
    return {*this, Lock()};
}

std::vector<RecoveryPlace> RecoveryPlace::keptPlaces() const
{
    const std::filesystem::path start(stem);
    const std::string name = start.filename().string();
    std::vector<std::pair<std::filesystem::file_time_type, RecoveryPlace>> found;
    std::error_code error;
    // A folder that is missing or cannot be read ends the loop at once, and the list is then empty
    // or holds what was found so far.
    for (std::filesystem::directory_iterator entry(start.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string file = entry->path().filename().string();
        // The length is tested first: it keeps the subtraction below from wrapping under zero and
        // the stem and the ending from overlapping.
        if (file.size() < name.size() + std::char_traits<char>::length(journalEnd) || file.rfind(name, 0) != 0
            || file.compare(file.size() - std::char_traits<char>::length(journalEnd), std::string::npos, journalEnd) != 0)
            continue;
        // What stands between the stem and the ending: nothing for the first place, "-12" for the
        // twelfth.
        const std::string middle
            = file.substr(name.size(), file.size() - name.size() - std::char_traits<char>::length(journalEnd));
        int number = 1;
        if (!middle.empty()) {
            // "-N", N from 2 on, written as numbered() writes it.
            if (middle.size() < 2 || middle.size() > 3 || middle[0] != '-' || middle[1] == '0'
                || middle.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;
            // One or two digits by now, so stoi cannot throw and the number is at most 99, the
            // same as mostPlaces.
            number = std::stoi(middle.substr(1));
            // "-1" is no name of ours, as the first place is written without a number.
            if (number < 2)
                continue;
        }
        const RecoveryPlace place = numbered(number);
        if (const auto kept = place.keptAt())
            found.emplace_back(*kept, place);
    }
    // Sorted by the times read above, not read anew, so a journal written to meanwhile cannot
    // upset the order. Equal times go by the lower number.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.placeNumber < b.second.placeNumber;
    });
    std::vector<RecoveryPlace> places;
    for (auto& [time, place] : found)
        places.push_back(std::move(place));
    return places;
}
