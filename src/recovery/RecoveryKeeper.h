#pragma once

#include "editor/LevelDocument.h"
#include "editor/LevelListener.h"
#include "framework/FileIdentity.h"
#include "recovery/RecoveryPlace.h"

#include <SFML/System/Vector2.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <sys/stat.h>

// Keeps the unsaved edits of a level in its recovery place as they are made,
// so a closed window, a signal, a crash or a power cut loses at most the last
// `interval` of them. The game's thread only puts each change into words
// (as much work as the change itself); a thread of its own, made at the
// first change, copies the base, appends the words to the journal and syncs
// it, every `interval` while there is anything new. A save removes the recovery; so does a run that
// ends with the level as it was read.
//
// The place is this game's alone: the first edit takes its lock (or that of
// the next place free, when another game keeps the level's edits), held
// until the keeper ends. A write that fails (a full disk, a folder that may
// not be written, a link in the journal's place) is said at once, through
// takeFailure, and tried again later with nothing left out. Whenever the
// journal's changes outgrow the base, the thread compacts them: the base
// becomes the level as the journal gives it and the journal starts empty.
class RecoveryKeeper final : public LevelListener {
public:
    static constexpr std::chrono::milliseconds defaultInterval{2000};
    // The fewest bytes of changes a journal is compacted at, however small its level.
    static constexpr std::uint64_t smallestCompaction = 64 * 1024;

    // Listens to the document from now on. `continuing`: the document holds
    // what the place's files give already (a run that recovered them), so
    // the journal goes on; otherwise the level is the one in its file.
    RecoveryKeeper(const RecoveryPlace& place, LevelDocument& document, bool continuing,
        std::chrono::milliseconds interval = defaultInterval);
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Ends the run: the journal's path when the level has unsaved edits and
    // everything is written and synced, else nothing (and no recovery left,
    // unless failure() says why the edits could not be kept).
    std::optional<std::string> finish();
    // Returns once everything told so far is written and synced, or has failed.
    void flush();
    // Whether this run's unsaved edits are being kept.
    bool keeping() const { return started; }
    // Why keeping the edits has just failed, once for each time it starts
    // failing: for the game's thread to say at once. Nothing while it goes well.
    std::optional<std::string> takeFailure();
    // Why the edits are not kept, while the last attempt failed; empty otherwise.
    std::string failure() const;
    // What the game is to say of where the edits are kept (another game
    // keeps the first place), once; nothing otherwise.
    std::optional<std::string> takeNotice();
    // Where the edits are kept: the place given, or the next one free.
    RecoveryPlace keptIn() const;

    void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override;
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;
    void levelSaved() override;
    void wordsChanged() override;
    void levelSaving() override;
    // A change beside the game: its words are put together there.
    void prepareCells(const Level& after, const ChangedCells& cells) override;
    void prepareResized(const Level& after, sf::Vector2i shift) override;
    void prepareReplaced(const Level& after) override;
    void unprepare() override { prepared.reset(); }

private:
    // What the thread is to do, in order.
    struct Task {
        enum class Kind { Start, Append, Remove } kind;
        std::string text;     // Start: the base's text, empty to copy the level file; Append: the words
        FileIdentity copying; // Start: the level file to copy, as it was read
        std::size_t written = 0; // Append: the bytes of the words already in the journal
    };
    // What a task came to.
    enum class Outcome { Done, Failed, LevelFileChanged };

    // The words of a change, after starting the journal if it is the first.
    void record(std::string words);
    // The words of changed cells, of a resize (from the size the journal
    // has) and of a replaced grid, as `level` holds them after the change.
    static std::string cellWords(const Level& level, const ChangedCells& cells);
    std::string resizeWords(const Level& level, sf::Vector2i shift) const;
    static std::string replacedWords(const Level& level);
    // The words prepared beside the game for the change now told, if any.
    std::optional<std::string> takePrepared();
    // The thread, made at the first change; false when none could be made.
    bool startWorker();
    // Takes this game's place, unless it holds one: on the thread, as each
    // recovery of this run starts (again, after a failure).
    void claimPlace();
    // Starts anew from the level as it is now: for a base that could not be copied.
    void restartFromDocument();
    // That, when the thread found the level file changed before it copied it; false otherwise.
    bool restartIfCopyLost();
    void push(Task task);
    void work();
    Outcome run(Task& task, const RecoveryPlace& where, std::string& reason);
    Outcome copyLevelFile(const Task& task, const RecoveryPlace& where, std::string& reason);
    // Compacts the journal when its changes have outgrown the base.
    void compactIfDue(const RecoveryPlace& where);

    RecoveryPlace place; // changed only by claimPlace, under the lock
    const std::string levelFile; // the place's level, for the game's thread
    LevelDocument& document;
    sf::Vector2i size;    // the level's, as the journal has it
    // The words of the changes made since a save beside the game started:
    // the next journal's, on the level the save writes.
    std::optional<std::string> sinceSaving;
    std::optional<std::string> prepared; // a change's words, put together beside the game before it lands
    bool started = false; // the journal holds this run's edits
    FileIdentity asRead;  // the level's file when it was last read or written
    RecoveryPlace::Lock held; // the thread's, once it runs

    std::chrono::milliseconds interval;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<Task> tasks;
    std::uint64_t asked = 0;    // flushes asked for
    std::uint64_t answered = 0; // flushes the thread finished
    bool stopping = false;
    bool failing = false;       // the last attempt failed
    bool untold = false;        // and the game has not been told yet
    bool copyLost = false;      // the level file changed before it was copied: the game is to give the base
    std::string lastFailure;
    std::string notice;
    int failuresInARow = 0;
    // The thread's own: the sizes of the kept files, for compaction.
    std::uint64_t baseBytes = 0;
    std::uint64_t journalBytes = 0;
    std::uint64_t headerBytes = 0;
    std::uint64_t compactAt = smallestCompaction;
    std::thread worker;
    bool noWorker = false; // the thread could not be made: nothing is kept
};
