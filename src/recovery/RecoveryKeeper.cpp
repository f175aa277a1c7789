#include "recovery/RecoveryKeeper.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"
#include "level/DurableFile.h"
#include "recovery/RecoveryJournal.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <ostream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The longest wait before a write that failed is tried again.
constexpr int mostDoublings = 5;

// A refusal about a file ("it is a symbolic link", "Permission denied") as
// a line says it of that file.
std::string about(const std::string& path, const std::string& reason)
{
    const std::string named = "'" + EscapedText::of(path) + "'";
    if (reason.rfind("it ", 0) == 0)
        return named + reason.substr(2);
    if (reason.rfind("its ", 0) == 0)
        return named + "'s " + reason.substr(4);
    return named + ": " + reason;
}

std::uint64_t sizeOf(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

}

RecoveryKeeper::RecoveryKeeper(
    const RecoveryPlace& place, LevelDocument& document, bool continuing, std::chrono::milliseconds interval)
    : place(place), levelFile(place.level()), document(document), size(document.level().width, document.level().height),
      started(continuing), asRead(FileIdentity::of(levelFile)), interval(interval)
{
    if (continuing) {
        // The journal is this game's from now on, or, when another game took
        // the place meanwhile, the level as it is now starts one of its own.
        std::string refusal;
        held = place.take(refusal);
        if (held.held()) {
            baseBytes = sizeOf(place.base());
            journalBytes = sizeOf(place.journal());
            headerBytes = RecoveryJournal::header(place.level()).size();
            compactAt = std::max(baseBytes, smallestCompaction);
        } else {
            started = false;
            asRead = FileIdentity();
        }
    }
    document.addListener(*this);
}

bool RecoveryKeeper::startWorker()
{
    if (worker.joinable())
        return true;
    if (noWorker)
        return false;
    try {
        worker = std::thread([this] { work(); });
        return true;
    } catch (const std::system_error& error) {
        // No thread to write with (a process out of threads or of address
        // space): nothing can be kept, which is said at once.
        noWorker = true;
        const std::lock_guard<std::mutex> guard(lock);
        lastFailure = std::string("no thread could be started to write them (") + error.what() + ")";
        failing = true;
        untold = true;
        return false;
    }
}

RecoveryKeeper::~RecoveryKeeper()
{
    document.removeListener(*this);
    if (worker.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }
    // A place left with nothing in it takes its lock's file along.
    if (held.held() && !std::filesystem::exists(place.journal()))
        held.release();
}

std::optional<std::string> RecoveryKeeper::finish()
{
    if (!started)
        return std::nullopt;
    if (document.isModified()) {
        flush();
        if (!failure().empty())
            return std::nullopt;
        return keptIn().journal();
    }
    // Undone back to the level as read: nothing is left to recover.
    push(Task{Task::Kind::Remove, {}, {}, 0});
    started = false;
    flush();
    return std::nullopt;
}

void RecoveryKeeper::flush()
{
    if (!worker.joinable())
        return;
    // Twice when the thread found the level file changed: the second time
    // with the level as it is now for its base.
    for (int round = 0; round < 2; ++round) {
        {
            std::unique_lock<std::mutex> guard(lock);
            const std::uint64_t ticket = ++asked;
            wake.notify_all();
            done.wait(guard, [&] { return answered >= ticket; });
        }
        if (!restartIfCopyLost())
            return;
    }
}

bool RecoveryKeeper::restartIfCopyLost()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!copyLost)
            return false;
    }
    // The thread does nothing more until the new start is there.
    restartFromDocument();
    return true;
}

std::optional<std::string> RecoveryKeeper::takeFailure()
{
    restartIfCopyLost();
    const std::lock_guard<std::mutex> guard(lock);
    if (!untold)
        return std::nullopt;
    untold = false;
    return lastFailure;
}

std::string RecoveryKeeper::failure() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return failing ? lastFailure : "";
}

RecoveryPlace RecoveryKeeper::keptIn() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return place;
}

void RecoveryKeeper::cellsChanged(const CellRect&, const ChangedCells& cells)
{
    std::optional<std::string> words = takePrepared();
    if (!words)
        words = cellWords(document.level(), cells);
    record(std::move(*words));
}

std::string RecoveryKeeper::cellWords(const Level& level, const ChangedCells& cells)
{
    // Runs of one block along a row: a fill or a rectangle is a line a row.
    std::string words;
    sf::Vector2i runStart;
    int runLength = 0;
    const LevelBlock* runBlock = nullptr; // the level's own cell: nothing changes it while this is told
    const auto endRun = [&] {
        if (runLength > 0)
            RecoveryJournal::appendCells(words, runStart.y, runStart.x, runLength, *runBlock);
        runLength = 0;
    };
    cells([&](sf::Vector2i cell) {
        const LevelBlock& block = level.cellAt(cell.x, cell.y);
        if (runLength > 0 && cell.y == runStart.y && cell.x == runStart.x + runLength && sameBlock(block, *runBlock)) {
            ++runLength;
            return;
        }
        endRun();
        runStart = cell;
        runBlock = &block;
        runLength = 1;
    });
    endRun();
    return words;
}

void RecoveryKeeper::levelResized(sf::Vector2i newSize, sf::Vector2i shift)
{
    std::optional<std::string> words = takePrepared();
    if (!words)
        words = resizeWords(document.level(), shift);
    size = newSize;
    record(std::move(*words));
}

std::string RecoveryKeeper::resizeWords(const Level& level, sf::Vector2i shift) const
{
    const sf::Vector2i newSize(level.width, level.height);
    std::string words;
    RecoveryJournal::appendSize(words, newSize, shift);
    // The cells the grid gained, round where the old ones went: "Empty" for
    // a column or row added, what they held for one an undo brings back.
    const CellRect kept = CellRect{shift, size}.clippedTo(newSize.x, newSize.y);
    if (kept.empty()) {
        RecoveryJournal::appendNonEmpty(words, level, CellRect{{0, 0}, newSize});
    } else {
        RecoveryJournal::appendNonEmpty(words, level, CellRect{{0, 0}, {newSize.x, kept.origin.y}});
        RecoveryJournal::appendNonEmpty(
            words, level, CellRect{{0, kept.end().y}, {newSize.x, newSize.y - kept.end().y}});
        RecoveryJournal::appendNonEmpty(words, level, CellRect{{0, kept.origin.y}, {kept.origin.x, kept.size.y}});
        RecoveryJournal::appendNonEmpty(
            words, level, CellRect{{kept.end().x, kept.origin.y}, {newSize.x - kept.end().x, kept.size.y}});
    }
    return words;
}

void RecoveryKeeper::levelReplaced(sf::Vector2i newSize)
{
    std::optional<std::string> words = takePrepared();
    if (!words)
        words = replacedWords(document.level());
    size = newSize;
    record(std::move(*words));
}

std::string RecoveryKeeper::replacedWords(const Level& level)
{
    std::string words;
    RecoveryJournal::appendLevel(words, {level.width, level.height});
    RecoveryJournal::appendNonEmpty(words, level, CellRect{{0, 0}, {level.width, level.height}});
    return words;
}

void RecoveryKeeper::prepareCells(const Level& after, const ChangedCells& cells)
{
    prepared = cellWords(after, cells);
}

void RecoveryKeeper::prepareResized(const Level& after, sf::Vector2i shift)
{
    prepared = resizeWords(after, shift);
}

void RecoveryKeeper::prepareReplaced(const Level& after)
{
    prepared = replacedWords(after);
}

std::optional<std::string> RecoveryKeeper::takePrepared()
{
    return std::exchange(prepared, std::nullopt);
}

void RecoveryKeeper::wordsChanged()
{
    std::string words;
    RecoveryJournal::appendWords(words, document.level());
    record(std::move(words));
}

void RecoveryKeeper::levelLoaded(sf::Vector2i newSize)
{
    size = newSize;
    started = false;
    asRead = FileIdentity::of(levelFile);
}

void RecoveryKeeper::levelSaved()
{
    asRead = FileIdentity::of(levelFile);
    std::optional<std::string> edited = std::exchange(sinceSaving, std::nullopt);
    if (started) {
        started = false;
        push(Task{Task::Kind::Remove, {}, {}, 0});
    }
    // Edits made while the save was written are not in the file: they
    // start the next journal, on the file as saved.
    if (edited && !edited->empty())
        record(std::move(*edited));
}

void RecoveryKeeper::levelSaving()
{
    sinceSaving.emplace();
}

void RecoveryKeeper::claimPlace()
{
    if (held.held())
        return;
    std::string refusal;
    const RecoveryPlace asked = keptIn();
    auto [taken, placeLock] = asked.takeFirstFree(refusal);
    // Unheld (a state folder that may not be written, say), the place stays
    // the first: writing there fails in its own words, which are said then.
    if (!placeLock.held())
        return;
    const std::lock_guard<std::mutex> guard(lock);
    if (taken.number() != asked.number())
        notice = "Another game keeps the unsaved edits in '" + EscapedText::of(asked.journal())
            + "': this one keeps its own in '" + EscapedText::of(taken.journal()) + "'";
    place = taken;
    held = std::move(placeLock);
}

std::optional<std::string> RecoveryKeeper::takeNotice()
{
    const std::lock_guard<std::mutex> guard(lock);
    if (notice.empty())
        return std::nullopt;
    return std::exchange(notice, std::string());
}

void RecoveryKeeper::record(std::string words)
{
    if (sinceSaving)
        *sinceSaving += words;
    // Started with the first change: a game without edits has no thread for them.
    const bool working = startWorker();
    if (!started) {
        started = true;
        if (!working)
            return;
        // The base is the level file as it was read or last written, copied
        // by the thread; if that file is gone or another, the level as it
        // is now, which already holds this change.
        if (FileIdentity::of(levelFile) == asRead && asRead.exists) {
            push(Task{Task::Kind::Start, {}, asRead, 0});
        } else {
            restartFromDocument();
            return;
        }
    }
    if (!words.empty() && working)
        push(Task{Task::Kind::Append, std::move(words), {}, 0});
}

void RecoveryKeeper::restartFromDocument()
{
    std::string text;
    try {
        std::ostringstream level;
        document.level().write(level);
        text = level.str();
    } catch (const std::bad_alloc&) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            lastFailure = "there is not memory enough for a copy of the level";
            failing = true;
            untold = true;
            copyLost = false;
            tasks.clear();
        }
        // The next change tries again, from the level as it is then.
        started = false;
        asRead = FileIdentity();
        return;
    }
    // Everything asked so far is in that text: the journal starts from it.
    const std::lock_guard<std::mutex> guard(lock);
    tasks.clear();
    tasks.push_back(Task{Task::Kind::Start, std::move(text), {}, 0});
    copyLost = false;
}

void RecoveryKeeper::push(Task task)
{
    const std::lock_guard<std::mutex> guard(lock);
    // A removal makes whatever waits before it (a start or words that have
    // failed so far, say) needless.
    if (task.kind == Task::Kind::Remove)
        tasks.clear();
    // The words of many changes go out as one write.
    if (task.kind == Task::Kind::Append && !tasks.empty() && tasks.back().kind == Task::Kind::Append)
        tasks.back().text += task.text;
    else
        tasks.push_back(std::move(task));
}

void RecoveryKeeper::work()
{
    std::unique_lock<std::mutex> guard(lock);
    while (true) {
        // After a failure, a while longer each time before the next attempt,
        // unless a flush or the end asks for one now.
        const auto wait = interval * (1 << std::min(failuresInARow, mostDoublings));
        wake.wait_for(guard, wait, [&] { return stopping || asked > answered; });
        const std::uint64_t ticket = asked;
        const bool last = stopping;
        bool failed = false;
        bool ranAny = false;
        while (!tasks.empty() && !copyLost) {
            ranAny = true;
            Task task = std::move(tasks.front());
            tasks.pop_front();
            guard.unlock();
            // The place is taken as the first recovery of this run starts.
            if (task.kind == Task::Kind::Start)
                claimPlace();
            const RecoveryPlace where = keptIn();
            std::string reason;
            Outcome outcome = Outcome::Failed;
            try {
                outcome = run(task, where, reason);
            } catch (const std::bad_alloc&) {
                reason = "there is not memory enough to write them";
            }
            guard.lock();
            if (outcome == Outcome::Done)
                continue;
            // Put back where it was, with what of it is written, for the next
            // attempt; unless a start or a removal asked meanwhile makes it needless.
            const bool superseded = std::any_of(tasks.begin(), tasks.end(),
                [](const Task& waiting) { return waiting.kind != Task::Kind::Append; });
            if (!superseded)
                tasks.push_front(std::move(task));
            // Nothing failed there: the game's thread gives the level as it is instead.
            if (outcome == Outcome::LevelFileChanged) {
                copyLost = true;
                break;
            }
            if (!failing || lastFailure != reason)
                untold = true;
            failing = true;
            lastFailure = reason;
            failed = true;
            break;
        }
        if (!failed && !copyLost) {
            // What failed before is written now; a failure on the game's
            // side (no memory for a copy of the level) stands until then.
            if (ranAny)
                failing = false;
            failuresInARow = 0;
            const RecoveryPlace where = place;
            guard.unlock();
            compactIfDue(where);
            guard.lock();
        } else if (failed) {
            ++failuresInARow;
        }
        answered = std::max(answered, ticket);
        done.notify_all();
        if (last && (tasks.empty() || failed || copyLost))
            return;
    }
}

RecoveryKeeper::Outcome RecoveryKeeper::run(Task& task, const RecoveryPlace& where, std::string& reason)
{
    switch (task.kind) {
    case Task::Kind::Start: {
        reason = GuardedFile::prepareFolder(std::filesystem::path(where.journal()).parent_path().string(), 1);
        if (!reason.empty())
            return Outcome::Failed;
        // The base first: a journal without its base would be read onto nothing.
        if (task.text.empty()) {
            const Outcome copied = copyLevelFile(task, where, reason);
            if (copied != Outcome::Done)
                return copied;
        } else {
            const DurableFile base = DurableFile::kept(where.base());
            if (!base.replace(task.text)) {
                reason = about(where.base(), base.failure());
                return Outcome::Failed;
            }
            baseBytes = task.text.size();
        }
        const std::string header = RecoveryJournal::header(where.level());
        const DurableFile journal = DurableFile::kept(where.journal());
        if (!journal.replace(header)) {
            reason = about(where.journal(), journal.failure());
            return Outcome::Failed;
        }
        headerBytes = journalBytes = header.size();
        compactAt = std::max(baseBytes, smallestCompaction);
        return Outcome::Done;
    }
    case Task::Kind::Append: {
        const GuardedFile::Opened journal
            = GuardedFile::openKept(where.journal(), O_WRONLY | O_APPEND, RecoveryJournal::largestFile);
        if (!journal.isOpen()) {
            reason = about(where.journal(), journal.refusal());
            return Outcome::Failed;
        }
        while (task.written < task.text.size()) {
            const ssize_t wrote
                = ::write(journal.fileDescriptor(), task.text.data() + task.written, task.text.size() - task.written);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                reason = about(where.journal(), GuardedFile::reasonOf(wrote < 0 ? errno : EIO));
                return Outcome::Failed;
            }
            task.written += static_cast<std::size_t>(wrote);
            journalBytes += static_cast<std::uint64_t>(wrote);
        }
        if (::fdatasync(journal.fileDescriptor()) != 0) {
            reason = about(where.journal(), GuardedFile::reasonOf(errno));
            return Outcome::Failed;
        }
        return Outcome::Done;
    }
    case Task::Kind::Remove:
        where.remove();
        baseBytes = journalBytes = headerBytes = 0;
        return Outcome::Done;
    }
    return Outcome::Done;
}

RecoveryKeeper::Outcome RecoveryKeeper::copyLevelFile(const Task& task, const RecoveryPlace& where, std::string& reason)
{
    const GuardedFile::Opened level = GuardedFile::openNamed(where.level());
    struct stat status {};
    if (!level.isOpen() || ::fstat(level.fileDescriptor(), &status) != 0 || FileIdentity::of(status) != task.copying)
        return Outcome::LevelFileChanged;
    // Streamed a piece at a time: a large level is never all in memory twice.
    std::uint64_t copied = 0;
    bool readFailed = false;
    const DurableFile base = DurableFile::kept(where.base());
    const bool replaced = base.replace([&](std::ostream& out) {
        std::vector<char> piece(std::size_t{64} << 10);
        for (;;) {
            const ssize_t got = ::read(level.fileDescriptor(), piece.data(), piece.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                readFailed = true;
                out.setstate(std::ios::badbit);
                return;
            }
            if (got == 0)
                return;
            out.write(piece.data(), got);
            copied += static_cast<std::uint64_t>(got);
        }
    });
    if (!replaced) {
        reason = readFailed ? about(where.level(), "it could not be read") : about(where.base(), base.failure());
        return Outcome::Failed;
    }
    baseBytes = copied;
    return Outcome::Done;
}

void RecoveryKeeper::compactIfDue(const RecoveryPlace& where)
{
    if (journalBytes == 0 || journalBytes - headerBytes <= compactAt)
        return;
    // Not again before the journal has grown as much once more, should this fail.
    compactAt *= 2;
    try {
        std::string refusal;
        const std::optional<RecoveryJournal::Replayed> replayed
            = RecoveryJournal::replay(where.base(), where.journal(), refusal);
        if (!replayed || !replayed->complete)
            return;
        const Level& level = replayed->level;
        // Three replacements, each of them whole or not at all, and the pair
        // gives the level after each: first a journal that gives the level
        // whatever the base holds, then the new base, then an empty journal.
        if (!DurableFile::kept(where.journal()).replace([&](std::ostream& out) {
                RecoveryJournal::writeWhole(out, where.level(), level);
            }))
            return;
        if (!DurableFile::kept(where.base()).replace([&](std::ostream& out) { level.write(out); }))
            return;
        const std::string header = RecoveryJournal::header(where.level());
        if (!DurableFile::kept(where.journal()).replace(header))
            return;
        baseBytes = sizeOf(where.base());
        headerBytes = journalBytes = header.size();
        compactAt = std::max(baseBytes, smallestCompaction);
    } catch (const std::bad_alloc&) {
        // The journal as it was still gives the level: it waits for more memory.
    }
}
