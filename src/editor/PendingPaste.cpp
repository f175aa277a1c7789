/*
 * Starts the clipboard read on a thread at construction, lets take poll for the result, and at
 * destruction stops the read through a pipe whose read end it was given. The thread uses the
 * clipboard by reference, so the clipboard must outlive this object.
 */
#include "editor/PendingPaste.h"

#include "editor/ClipText.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <utility>

PendingPaste::PendingPaste(DesktopClipboard& clipboard)
{
    if (pipe2(cancel, O_CLOEXEC) != 0)
        cancel[0] = cancel[1] = -1;
    const int stop = cancel[0];
    try {
        outcome = read(clipboard, stop);
    } catch (const std::system_error&) {
        // No thread to read with: refused as a text that is no level is.
        std::promise<Outcome> refused;
        Outcome none;
        none.status = ClipboardReader::Found::Text;
        none.refusal = "no thread could be started to read the clipboard";
        refused.set_value(std::move(none));
        outcome = refused.get_future();
    }
}

std::future<PendingPaste::Outcome> PendingPaste::read(DesktopClipboard& clipboard, int stop)
{
    return std::async(std::launch::async, [&clipboard, stop] {
        ClipboardReader::Result read = clipboard.read(stop);
        Outcome outcome;
        outcome.status = read.status;
        if (read.status != ClipboardReader::Found::Text || read.text.empty()) {
            // An empty text is told as nothing found, and is not tried as a level.
            if (read.status == ClipboardReader::Found::Text)
                outcome.status = ClipboardReader::Found::Nothing;
            return outcome;
        }
        ClipText::Read cells = ClipText::read(read.text);
        outcome.clip = std::move(cells.clip);
        outcome.refusal = std::move(cells.refusal);
        return outcome;
    });
}

PendingPaste::~PendingPaste()
{
    if (cancel[1] >= 0) {
        const char word = 'x';
        [[maybe_unused]] const ssize_t written = write(cancel[1], &word, 1);
    }
    // The thread may still be using the pipe, so it is waited for before the ends are closed. Once
    // take has given the outcome the future is no longer valid and must not be waited on.
    if (outcome.valid())
        outcome.wait();
    for (const int fd : cancel)
        if (fd >= 0)
            close(fd);
}

std::optional<PendingPaste::Outcome> PendingPaste::take()
{
    // A wait of zero seconds only polls; get empties the future, so later calls stop at the valid
    // test.
    if (!outcome.valid() || outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
    return outcome.get();
}
