#pragma once

#include "recovery/RecoveryJournal.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>

// A recovery's journal replayed on a thread of its own, so that a journal
// of a gigabyte holds up no frame of the game: it starts at once, the game
// looks at each update whether it is done, and takes the level then.
class BackgroundReplay {
public:
    struct Outcome {
        std::optional<RecoveryJournal::Replayed> replayed;
        std::string refusal; // why there is no level, as RecoveryJournal::replay says
    };

    BackgroundReplay(std::string baseFile, std::string journalFile);
    // Gives the replay up between two lines and waits for its thread.
    ~BackgroundReplay();
    BackgroundReplay(const BackgroundReplay&) = delete;
    BackgroundReplay& operator=(const BackgroundReplay&) = delete;

    bool done() const { return finished.load(std::memory_order_acquire); }
    // Returns once it is done.
    void wait();
    // What it came to, once done; the level is moved out.
    Outcome take();

private:
    void run(const std::string& baseFile, const std::string& journalFile);

    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    Outcome outcome;
    std::thread worker;
};
