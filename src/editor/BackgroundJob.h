#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

// One piece of the document's work on a thread of its own: started when it
// is made, joined when it goes. It counts how far it has come, for the
// game to draw, and says when it is done; what it made is its owner's to
// take once it is. Where no thread can be made, the work is done at once,
// on the thread that made it.
class BackgroundJob {
public:
    // What the work reports as it goes: units done out of a total it sets.
    class Progress {
    public:
        void setTotal(std::uint64_t units) { total.store(units, std::memory_order_relaxed); }
        void add(std::uint64_t units) { done.fetch_add(units, std::memory_order_relaxed); }
        // From 0 to 1.
        float fraction() const;

    private:
        std::atomic<std::uint64_t> total{0};
        std::atomic<std::uint64_t> done{0};
    };
    using Work = std::function<void(Progress&)>;

    explicit BackgroundJob(Work work);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    bool done() const { return finished.load(std::memory_order_acquire); }
    // Returns once the work is done.
    void wait();
    float progress() const { return counted.fraction(); }
    // What stopped the work (running out of memory), once it is done; null when nothing did.
    std::exception_ptr failure() const { return error; }

private:
    Work work;
    Progress counted;
    std::exception_ptr error;
    std::atomic<bool> finished{false};
    std::thread thread;
};
