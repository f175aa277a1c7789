/*
 * Runs the work on a thread of its own, or inside the constructor when none can start; either way
 * an exception is stored and the finished flag is raised last.
 */
#include "editor/BackgroundJob.h"

#include <algorithm>
#include <system_error>
#include <utility>

float BackgroundJob::Progress::fraction() const
{
    const std::uint64_t of = total.load(std::memory_order_relaxed);
    if (of == 0)
        return 0;
    return std::min(1.0f, static_cast<float>(done.load(std::memory_order_relaxed)) / static_cast<float>(of));
}

BackgroundJob::BackgroundJob(Work work) : work(std::move(work))
{
    const auto run = [this] {
        try {
            this->work(counted);
        } catch (...) {
            error = std::current_exception();
        }
        // Release pairs with the acquire in done(): whoever sees true also sees the stored error
        // and everything the work wrote.
        finished.store(true, std::memory_order_release);
    };
    try {
        thread = std::thread(run);
    } catch (const std::system_error&) {
        // No thread to be had: the same work, only not beside the game.
        run();
    }
}

BackgroundJob::~BackgroundJob()
{
    wait();
}

void BackgroundJob::wait()
{
    if (thread.joinable())
        thread.join();
}
