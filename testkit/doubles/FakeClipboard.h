#pragma once

#include "framework/DesktopClipboard.h"

#include <mutex>
#include <string>

// A desktop clipboard held in memory: what a copy put is what a paste reads,
// unless a test set another answer. Read on the paste's thread, set on the test's.
class FakeClipboard : public DesktopClipboard {
public:
    void put(const std::string& text) override { hold({ClipboardReader::Found::Text, text}); }
    ClipboardReader::Result read(int) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return held;
    }

    void hold(ClipboardReader::Result answer)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        held = std::move(answer);
    }
    std::string text()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return held.text;
    }

private:
    std::mutex mutex;
    ClipboardReader::Result held;
};
