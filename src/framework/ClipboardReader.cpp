#include "framework/ClipboardReader.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <memory>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// ISO 8859-1, what the target STRING holds, as UTF-8.
std::string utf8FromLatin1(const std::string& latin1)
{
    std::string text;
    text.reserve(latin1.size());
    for (const char c : latin1) {
        // char may be signed, and then bytes from 0x80 up would be negative and pass for ASCII
        // below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // The top two bits go in the first byte and the low six in the second: 0xE9 gives 0xC0
            // | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

class Request {
public:
    Request(Display* display, std::chrono::milliseconds patience, std::size_t sizeLimit, int cancel,
        std::chrono::milliseconds wholeText)
        : display(display), patience(patience), wholeText(wholeText), sizeLimit(sizeLimit), cancel(cancel)
    {
        // Never mapped: it only receives the owner's answer in a property.
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display, window, PropertyChangeMask);
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        property = XInternAtom(display, "QUILLHOP_PASTE", False);
        incremental = XInternAtom(display, "INCR", False);
    }
    ~Request() { XDestroyWindow(display, window); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    ClipboardReader::Result read()
    {
        if (XGetSelectionOwner(display, clipboard) == None)
            return {};
        // UTF-8 first; an owner that has none may still give Latin-1.
        for (const Atom target : {XInternAtom(display, "UTF8_STRING", False), Atom{XA_STRING}}) {
            XConvertSelection(display, clipboard, target, property, window, CurrentTime);
            XEvent answer;
            const ClipboardReader::Found waited = waitFor(SelectionNotify, answer);
            if (waited != ClipboardReader::Found::Text)
                return {waited, {}};
            if (answer.xselection.property == None)
                continue;
            ClipboardReader::Result result = take();
            if (result.status == ClipboardReader::Found::Text && target == XA_STRING)
                result.text = utf8FromLatin1(result.text);
            return result;
        }
        // Refused as either kind of text: it holds something else.
        return {ClipboardReader::Found::NoText, {}};
    }

private:
    // The property's value, deleted as it is read (which asks an owner
    // sending parts for the next one).
    ClipboardReader::Result take()
    {
        std::string text;
        Atom type = None;
        if (!append(text, type))
            return {ClipboardReader::Found::TooLarge, {}};
        if (type != incremental)
            return {ClipboardReader::Found::Text, std::move(text)};
        text.clear();
        // A part within `patience` each, but not for ever: an owner that
        // trickles a part now and then is given up all the same.
        const Clock::time_point end = Clock::now() + wholeText;
        for (;;) {
            XEvent event;
            const ClipboardReader::Found waited = waitFor(PropertyNotify, event, end);
            if (waited != ClipboardReader::Found::Text)
                return {waited, {}};
            const std::size_t before = text.size();
            if (!append(text, type))
                return {ClipboardReader::Found::TooLarge, {}};
            // An empty part ends the text.
            if (text.size() == before)
                return {ClipboardReader::Found::Text, std::move(text)};
        }
    }

    // False means only that the limit was passed. A failed read, or a value that is not made of
    // bytes, adds nothing and still returns true.
    bool append(std::string& text, Atom& type)
    {
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // In 32-bit units: one past the limit tells a text that is too long.
        const long units = static_cast<long>(std::min<std::size_t>((sizeLimit - text.size()) / 4 + 1, LONG_MAX / 4));
        if (XGetWindowProperty(display, window, property, 0, units, True, AnyPropertyType, &type, &format, &items,
                &after, &data)
            != Success)
            return true;
        const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
        if (type == incremental || format != 8)
            return true;
        // With a limit of 10 and no text yet, 10 / 4 + 1 = 3 units ask for 12 bytes: a value of 11
        // comes whole and fails the sum, one of 13 leaves 1 in `after`.
        if (after > 0 || text.size() + items > sizeLimit)
            return false;
        text.append(reinterpret_cast<const char*>(data), items);
        return true;
    }

    // Waits for an event of `type` for our window (for a property, a new
    // value of ours); Text when it came, NoAnswer after `patience`, TooSlow
    // at `end`, whichever comes first.
    ClipboardReader::Found waitFor(int type, XEvent& event, Clock::time_point end = Clock::time_point::max())
    {
        const Clock::time_point answerBy = Clock::now() + patience;
        const bool endFirst = end < answerBy;
        const Clock::time_point deadline = endFirst ? end : answerBy;
        for (;;) {
            while (XPending(display) > 0) {
                XNextEvent(display, &event);
                if (event.type != type)
                    continue;
                if (type == SelectionNotify && event.xselection.requestor == window)
                    return ClipboardReader::Found::Text;
                if (type == PropertyNotify && event.xproperty.window == window && event.xproperty.atom == property
                    && event.xproperty.state == PropertyNewValue)
                    return ClipboardReader::Found::Text;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return endFirst ? ClipboardReader::Found::TooSlow : ClipboardReader::Found::NoAnswer;
            pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0}, {cancel, POLLIN, 0}};
            if (poll(waits, cancel >= 0 ? 2 : 1, static_cast<int>(left.count()) + 1) > 0 && cancel >= 0
                && (waits[1].revents & POLLIN))
                return ClipboardReader::Found::Cancelled;
        }
    }

    Display* display;
    std::chrono::milliseconds patience;
    std::chrono::milliseconds wholeText;
    std::size_t sizeLimit;
    int cancel;
    Window window = None;
    Atom clipboard = None;
    Atom property = None;
    Atom incremental = None;
};

}

ClipboardReader::Result ClipboardReader::read(
    std::chrono::milliseconds patience, std::size_t sizeLimit, int cancel, std::chrono::milliseconds wholeText)
{
    const std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    if (!display)
        return {};
    Request request(display.get(), patience, sizeLimit, cancel, wholeText);
    return request.read();
}
