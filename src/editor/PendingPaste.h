#pragma once

#include "editor/CellClip.h"
#include "framework/ClipboardReader.h"
#include "framework/DesktopClipboard.h"

#include <future>
#include <optional>
#include <string>
#include <thread>

// A paste on its way: the clipboard read and its text made into cells on a
// thread of their own, so that no frame waits on the clipboard's owner or
// on reading a long text. The editor asks at each update whether it has come.
class PendingPaste {
public:
    struct Outcome {
        ClipboardReader::Found status = ClipboardReader::Found::Nothing;
        std::optional<CellClip> clip; // for a level text
        std::string refusal;          // for any other text
    };

    explicit PendingPaste(DesktopClipboard& clipboard);
    // Stops the read and waits for its thread, which ends at once.
    ~PendingPaste();
    PendingPaste(const PendingPaste&) = delete;
    PendingPaste& operator=(const PendingPaste&) = delete;

    // The outcome once it is there (once only); nothing before.
    std::optional<Outcome> take();

private:
    // The read and the making of cells, on a thread of their own; throws
    // std::system_error when no thread can be had.
    static std::future<Outcome> read(DesktopClipboard& clipboard, int stop);

    int cancel[2] = {-1, -1};
    std::future<Outcome> outcome;
};
