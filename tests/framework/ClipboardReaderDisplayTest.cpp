// The clipboard reader against owners that do not behave: one that never
// answers, and a read stopped from another thread while it waits.

#include "framework/ClipboardReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <future>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>

namespace {

// Holds the clipboard and never looks at its events: a program that hangs.
class SilentOwner {
public:
    SilentOwner() : display(XOpenDisplay(nullptr))
    {
        if (!display)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
        XSync(display, False);
    }
    ~SilentOwner()
    {
        if (display)
            XCloseDisplay(display);
    }
    bool owns() const { return display && window != 0; }

private:
    Display* display;
    Window window = 0;
};

TEST(ClipboardReaderDisplay, AnOwnerThatNeverAnswersIsGivenUpAfterItsPatience)
{
    const SilentOwner owner;
    ASSERT_TRUE(owner.owns());
    EXPECT_EQ(ClipboardReader::read(std::chrono::milliseconds(100), 1024).status, ClipboardReader::Found::NoAnswer);
}

TEST(ClipboardReaderDisplay, AWordFromAnotherThreadStopsAReadThatWaits)
{
    const SilentOwner owner;
    ASSERT_TRUE(owner.owns());
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    // Patience far past the test's own time limit: only the word ends it.
    auto read = std::async(std::launch::async, [&] { return ClipboardReader::read(std::chrono::hours(1), 1024, stop[0]); });
    ASSERT_EQ(write(stop[1], "x", 1), 1);
    EXPECT_EQ(read.get().status, ClipboardReader::Found::Cancelled);
    close(stop[0]);
    close(stop[1]);
}

} // namespace
