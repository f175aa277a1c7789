// The clipboard reader against owners that do not behave: one that never
// answers, one that offers no text, one that sends its text in parts too
// slowly to end, and a read stopped from another thread while it waits.

#include "framework/ClipboardReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xatom.h>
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

// Holds the clipboard and answers on a thread of its own, as `answer` says.
class AnsweringOwner {
public:
    enum class Answer {
        Refuse,  // no text of any kind: what an owner of a picture says
        Trickle, // a text in parts (INCR), each part 50 ms after the last was taken, never the last
    };

    explicit AnsweringOwner(Answer answer) : answer(answer), display(XOpenDisplay(nullptr))
    {
        if (!display)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), window, CurrentTime);
        XSync(display, False);
        answering = std::thread([this] { serve(); });
    }
    ~AnsweringOwner()
    {
        stop = true;
        if (answering.joinable())
            answering.join();
        if (display)
            XCloseDisplay(display);
    }
    bool owns() const { return display && window != 0; }

private:
    void serve()
    {
        const Atom incremental = XInternAtom(display, "INCR", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        Window requestor = 0;
        Atom property = 0;
        bool taken = false; // the reader took the last part (or the INCR word)
        auto nextPart = std::chrono::steady_clock::now();
        while (!stop) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == PropertyNotify && event.xproperty.window == requestor
                    && event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
                    taken = true;
                    nextPart = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
                    continue;
                }
                if (event.type != SelectionRequest)
                    continue;
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XSelectionEvent notify{};
                notify.type = SelectionNotify;
                notify.requestor = request.requestor;
                notify.selection = request.selection;
                notify.target = request.target;
                notify.time = request.time;
                notify.property = 0;
                if (answer == Answer::Trickle && request.target == utf8) {
                    XSelectInput(display, request.requestor, PropertyChangeMask);
                    const long size = 1 << 20;
                    XChangeProperty(display, request.requestor, request.property, incremental, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
                    notify.property = request.property;
                    requestor = request.requestor;
                    property = request.property;
                }
                XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&notify));
                XFlush(display);
            }
            if (taken && std::chrono::steady_clock::now() >= nextPart) {
                taken = false;
                const std::string part(1000, 'x');
                XChangeProperty(display, requestor, property, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(part.data()), static_cast<int>(part.size()));
                XFlush(display);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Answer answer;
    Display* display;
    Window window = 0;
    std::atomic<bool> stop{false};
    std::thread answering;
};

TEST(ClipboardReaderDisplay, AnOwnerThatOffersNoTextIsToldApartFromAnEmptyClipboard)
{
    const AnsweringOwner owner(AnsweringOwner::Answer::Refuse);
    ASSERT_TRUE(owner.owns());
    EXPECT_EQ(ClipboardReader::read(std::chrono::milliseconds(2000), 1024).status, ClipboardReader::Found::NoText);
}

// Each part comes well within the patience for a part, but the parts never
// end: the whole text has a limit of its own.
TEST(ClipboardReaderDisplay, AnOwnerThatTricklesItsPartsIsGivenUpAtTheLimitForTheWholeText)
{
    const AnsweringOwner owner(AnsweringOwner::Answer::Trickle);
    ASSERT_TRUE(owner.owns());
    const ClipboardReader::Result read
        = ClipboardReader::read(std::chrono::milliseconds(2000), 1 << 24, -1, std::chrono::milliseconds(600));
    EXPECT_EQ(read.status, ClipboardReader::Found::TooSlow);
}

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
