#pragma once

#include "editor/LevelDocument.h"
#include "editor/LevelListener.h"
#include "recovery/RecoveryPlace.h"

#include <SFML/System/Vector2.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

// Keeps the unsaved edits of a level in its recovery place as they are made,
// so a closed window, a signal, a crash or a power cut loses at most the last
// `interval` of them. The game's thread only puts each change into words
// (as much work as the change itself); a thread of its own copies the base,
// appends the words to the journal and syncs it, every `interval` while
// there is anything new. A save removes the recovery; so does a run that
// ends with the level as it was read.
class RecoveryKeeper final : public LevelListener {
public:
    static constexpr std::chrono::milliseconds defaultInterval{2000};

    // Listens to the document from now on. `continuing`: the document holds
    // what the place's files give already (a run that recovered them), so
    // the journal goes on; otherwise the level is the one in its file.
    RecoveryKeeper(const RecoveryPlace& place, LevelDocument& document, bool continuing,
        std::chrono::milliseconds interval = defaultInterval);
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Ends the run: the journal's path when the level has unsaved edits
    // (everything written and synced), else nothing (and no recovery left).
    std::optional<std::string> finish();
    // Returns once everything told so far is written and synced.
    void flush();
    // Whether this run's unsaved edits are being kept.
    bool keeping() const { return started; }

    void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override;
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;
    void levelSaved() override;

private:
    // What the thread is to do, in order.
    struct Task {
        enum class Kind { Start, Append, Remove } kind;
        std::string text; // Start: the base's text, empty to copy the level file; Append: the words
    };
    // Which file the level's file is, and as written when: a base copied
    // from it later is the level as read only if this has not changed.
    struct FileIdentity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const FileIdentity& other) const;
    };
    static FileIdentity identityOf(const std::string& path);

    // The words of a change, after starting the journal if it is the first.
    void record(std::string words);
    // The cells of the level inside `area` that are not "Empty", row by row, as words.
    void appendNonEmpty(std::string& words, const CellRect& area) const;
    void push(Task task);
    void work();
    void run(const Task& task);

    RecoveryPlace place;
    LevelDocument& document;
    sf::Vector2i size;    // the level's, as the journal has it
    bool started = false; // the journal holds this run's edits
    FileIdentity asRead;  // the level's file when it was last read or written

    std::chrono::milliseconds interval;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<Task> tasks;
    std::uint64_t asked = 0;   // flushes asked for
    std::uint64_t answered = 0; // flushes the thread finished
    bool stopping = false;
    std::thread worker;
};
