#include "recovery/RecoveryKeeper.h"

#include "level/DurableFile.h"
#include "recovery/RecoveryJournal.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

bool RecoveryKeeper::FileIdentity::operator==(const FileIdentity& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modified == other.modified;
}

RecoveryKeeper::FileIdentity RecoveryKeeper::identityOf(const std::string& path)
{
    FileIdentity identity;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return identity;
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}

RecoveryKeeper::RecoveryKeeper(
    const RecoveryPlace& place, LevelDocument& document, bool continuing, std::chrono::milliseconds interval)
    : place(place), document(document), size(document.level().width, document.level().height), started(continuing),
      asRead(identityOf(place.level())), interval(interval), worker([this] { work(); })
{
    document.addListener(*this);
}

RecoveryKeeper::~RecoveryKeeper()
{
    document.removeListener(*this);
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

std::optional<std::string> RecoveryKeeper::finish()
{
    if (!started)
        return std::nullopt;
    if (document.isModified()) {
        flush();
        return place.journal();
    }
    // Undone back to the level as read: nothing is left to recover.
    push(Task{Task::Kind::Remove, {}});
    started = false;
    flush();
    return std::nullopt;
}

void RecoveryKeeper::flush()
{
    std::unique_lock<std::mutex> guard(lock);
    const std::uint64_t ticket = ++asked;
    wake.notify_all();
    done.wait(guard, [&] { return answered >= ticket; });
}

void RecoveryKeeper::cellsChanged(const CellRect& bounds, const ChangedCells& cells)
{
    (void)bounds;
    // Runs of one block along a row: a fill or a rectangle is a line a row.
    std::string words;
    const Level& level = document.level();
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
    record(std::move(words));
}

void RecoveryKeeper::levelResized(sf::Vector2i newSize, sf::Vector2i shift)
{
    std::string words;
    RecoveryJournal::appendSize(words, newSize, shift);
    // The cells the grid gained, round where the old ones went: "Empty" for
    // a column or row added, what they held for one an undo brings back.
    const CellRect kept = CellRect{shift, size}.clippedTo(newSize.x, newSize.y);
    if (kept.empty()) {
        appendNonEmpty(words, CellRect{{0, 0}, newSize});
    } else {
        appendNonEmpty(words, CellRect{{0, 0}, {newSize.x, kept.origin.y}});
        appendNonEmpty(words, CellRect{{0, kept.end().y}, {newSize.x, newSize.y - kept.end().y}});
        appendNonEmpty(words, CellRect{{0, kept.origin.y}, {kept.origin.x, kept.size.y}});
        appendNonEmpty(words, CellRect{{kept.end().x, kept.origin.y}, {newSize.x - kept.end().x, kept.size.y}});
    }
    size = newSize;
    record(std::move(words));
}

void RecoveryKeeper::levelReplaced(sf::Vector2i newSize)
{
    std::string words;
    RecoveryJournal::appendLevel(words, newSize);
    size = newSize;
    appendNonEmpty(words, CellRect{{0, 0}, newSize});
    record(std::move(words));
}

void RecoveryKeeper::levelLoaded(sf::Vector2i newSize)
{
    size = newSize;
    started = false;
    asRead = identityOf(place.level());
}

void RecoveryKeeper::levelSaved()
{
    asRead = identityOf(place.level());
    if (!started)
        return;
    started = false;
    push(Task{Task::Kind::Remove, {}});
}

void RecoveryKeeper::record(std::string words)
{
    if (!started) {
        started = true;
        // The base is the level file as it was read or last written, copied
        // by the thread; if that file is gone or another, the level as it
        // is now, which already holds this change.
        if (identityOf(place.level()) == asRead && asRead.exists) {
            push(Task{Task::Kind::Start, {}});
        } else {
            std::ostringstream level;
            document.level().write(level);
            push(Task{Task::Kind::Start, level.str()});
            return;
        }
    }
    if (!words.empty())
        push(Task{Task::Kind::Append, std::move(words)});
}

void RecoveryKeeper::appendNonEmpty(std::string& words, const CellRect& area) const
{
    const Level& level = document.level();
    const CellRect inside = area.clippedTo(level.width, level.height);
    const LevelBlock empty;
    for (int y = inside.origin.y; y < inside.end().y; ++y) {
        int x = inside.origin.x;
        while (x < inside.end().x) {
            const LevelBlock& block = level.cellAt(x, y);
            int end = x + 1;
            while (end < inside.end().x && sameBlock(level.cellAt(end, y), block))
                ++end;
            if (!sameBlock(block, empty))
                RecoveryJournal::appendCells(words, y, x, end - x, block);
            x = end;
        }
    }
}

void RecoveryKeeper::push(Task task)
{
    const std::lock_guard<std::mutex> guard(lock);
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
        wake.wait_for(guard, interval, [&] { return stopping || asked > answered; });
        std::vector<Task> now;
        now.swap(tasks);
        const std::uint64_t ticket = asked;
        const bool last = stopping;
        guard.unlock();
        for (const Task& task : now)
            run(task);
        guard.lock();
        answered = std::max(answered, ticket);
        done.notify_all();
        if (last && tasks.empty())
            return;
    }
}

void RecoveryKeeper::run(const Task& task)
{
    switch (task.kind) {
    case Task::Kind::Start: {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(place.journal()).parent_path(), error);
        std::string base = task.text;
        if (base.empty()) {
            std::ifstream level(place.level(), std::ios::binary);
            base.assign(std::istreambuf_iterator<char>(level), std::istreambuf_iterator<char>());
        }
        // The base first: a journal without its base would be read onto nothing.
        if (DurableFile(place.base()).replace(base))
            DurableFile(place.journal()).replace(RecoveryJournal::header(place.level()));
        return;
    }
    case Task::Kind::Append: {
        const int journal = ::open(place.journal().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (journal < 0)
            return;
        const char* data = task.text.data();
        std::size_t left = task.text.size();
        while (left > 0) {
            const ssize_t written = ::write(journal, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::fdatasync(journal);
        ::close(journal);
        return;
    }
    case Task::Kind::Remove:
        place.remove();
        return;
    }
}
