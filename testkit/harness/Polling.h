#pragma once

#include <chrono>
#include <thread>

// How long the end-to-end checks wait for the window or the output to show
// something: generous, because CI machines may have two busy cores.
inline constexpr std::chrono::milliseconds defaultPatience{20000};

// Asks `condition` again and again until it holds or `timeout` has passed;
// the answer is the condition's last value. Waiting on what the program shows,
// not on a fixed time, keeps the checks both quick and reliable.
template <typename Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds timeout = defaultPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
