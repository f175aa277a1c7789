/*
 * Runs one journal replay on a worker thread and hands over its outcome through an atomic flag.
 * Until that flag is set only run touches the outcome; the owner reads it after joining.
 */
#include "recovery/BackgroundReplay.h"

#include <exception>
#include <system_error>
#include <utility>

BackgroundReplay::BackgroundReplay(std::string baseFile, std::string journalFile)
{
    try {
        worker = std::thread([this, baseFile, journalFile] { run(baseFile, journalFile); });
    } catch (const std::system_error&) {
        // No thread to be had (a limit on them): read here, as a frame's wait is better than no recovery.
        run(baseFile, journalFile);
    }
}

BackgroundReplay::~BackgroundReplay()
{
    // Raised before the join: RecoveryJournal::apply looks at it for each line, so the wait
    // doesn't last for the whole journal.
    stop.store(true);
    if (worker.joinable())
        worker.join();
}

void BackgroundReplay::run(const std::string& baseFile, const std::string& journalFile)
{
    try {
        outcome.replayed = RecoveryJournal::replay(baseFile, journalFile, outcome.refusal, stop);
    } catch (const std::exception&) {
        outcome.replayed.reset();
        outcome.refusal = "it could not be read";
    }
    // Pairs with the acquire in done(): whoever sees true also sees the finished outcome.
    finished.store(true, std::memory_order_release);
}

void BackgroundReplay::wait()
{
    // Not joinable after the constructor's fallback or an earlier wait, so calling again does
    // nothing.
    if (worker.joinable())
        worker.join();
}

BackgroundReplay::Outcome BackgroundReplay::take()
{
    wait();
    return std::move(outcome);
}
