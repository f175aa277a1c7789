/*
 * Watches and drives the windows of an X server as a separate client: it searches the window tree
 * by title, reads geometry, properties and pixels, and sends input through XTest. The methods
 * share the one connection that the constructor opens and the destructor closes. Xlib buffers
 * requests, so the methods that send something call XSync, after which the server has handled it;
 * the program owning the window may still need time to react. Protocol errors are swallowed, so a
 * failure shows only in a returned status or in state read back afterwards.
 */
#include "harness/XClient.h"

#include <cstdlib>

#include <X11/Xlib.h>

#include "harness/Polling.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Xlib's default handler ends the process on any protocol error. Windows come
// and go while we look for them (a BadWindow is then an ordinary answer), so
// errors are ignored here; every caller checks what it gets back.
int ignoreError(Display*, XErrorEvent*)
{
    // Xlib disregards the value; what matters is that the handler returns, so that the process
    // carries on.
    return 0;
}

struct XFreeDeleter {
    void operator()(void* data) const { XFree(data); }
};

// None sends title() on to the older WM_NAME property.
std::optional<std::string> netWmName(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // Xlib counts the length in 32-bit units, so 1024 reads at most 4096 bytes of title.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &remaining, &data)
        != Success)
        return std::nullopt;
    // Owned before the checks below, so that data of an unexpected type is freed too.
    const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    // A missing property still returns Success, with the type None; this check is what catches it.
    if (type != utf8 || format != 8 || !data)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data), count);
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // The status comes first because `attributes` stays unset when the window has gone. IsViewable
    // also requires the window's ancestors to be mapped, not just the window itself.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The 32-bit items of a window property, as Xlib hands them out (in longs).
std::vector<long> cardinals(Display* display, Window window, const char* property, Atom wantedType)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, wantedType, &type,
            &format, &count, &remaining, &data)
        != Success)
        return {};
    const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (type != wantedType || format != 32 || !data)
        return {};
    // Where a long has 64 bits, each item takes eight bytes although the format says 32; stepping
    // through them as 32-bit integers would misread them.
    const long* items = reinterpret_cast<const long*>(data);
    return std::vector<long>(items, items + count);
}

std::vector<Window> childrenOf(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window that has vanished gives an empty list, so a tree search simply passes it by.
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return {};
    const std::unique_ptr<Window, XFreeDeleter> owned(children);
    return std::vector<Window>(children, children + count);
}

// The program's title, or a title that names what the program has open
// before it, as a desktop program's window does ("Meadow.txt * - Quillhop").
bool titledAs(const std::string& shown, const std::string& title)
{
    // The separator is part of the suffix, so "MyQuillhop" does not pass for "Quillhop", and the
    // strict size comparison demands some text before it.
    const std::string named = " - " + title;
    return shown == title
        || (shown.size() > named.size() && shown.compare(shown.size() - named.size(), named.size(), named) == 0);
}

// Every viewable window with the title, anywhere in the tree below `window`.
void searchTree(XClient& client, Display* display, Window window, const std::string& title, std::vector<Window>& found)
{
    for (const Window child : childrenOf(display, window)) {
        if (isViewable(display, child) && titledAs(client.title(child), title))
            found.push_back(child);
        // The search goes below matching and unviewable windows alike. A parent is listed before
        // its descendants, which matters to findWindow, as it takes the first acceptable entry.
        searchTree(client, display, child, title, found);
    }
}

// A message about `window` of the given type, its first item `first`, its
// second the time of the request.
XEvent clientMessage(Display* display, Window window, const char* type, long first)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = CurrentTime;
    return event;
}

// Bit position and width of a colour channel in a pixel value.
struct Channel {
    int shift = 0;
    int bits = 0;
};

Channel channelOf(unsigned long mask)
{
    // The zeros below the mask give the shift, the run of ones the width: 0xf800 gives shift 11
    // and 5 bits. An empty mask ends with 0 bits, which channelValue must test for before it
    // divides.
    Channel channel;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++channel.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++channel.bits;
    }
    return channel;
}

sf::Uint8 channelValue(unsigned long pixel, Channel channel)
{
    if (channel.bits == 0)
        return 0;
    // Scales the channel's full range to 0-255, rounding down: with 5 bits, 31 becomes 255 and 16
    // becomes 16 * 255 / 31 = 131.
    const unsigned long maximum = (1ul << channel.bits) - 1;
    return static_cast<sf::Uint8>(((pixel >> channel.shift) & maximum) * 255 / maximum);
}

}

XClient::XClient(const std::string& displayName)
{
    // The handler belongs to the whole process, so it also covers other Xlib connections in it.
    XSetErrorHandler(ignoreError);
    display = XOpenDisplay(displayName.c_str());
    if (!display)
        throw std::runtime_error("cannot connect to the X server " + displayName);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        // The destructor does not run for an object whose constructor throws, so the connection
        // has to be closed here.
        XCloseDisplay(display);
        throw std::runtime_error("the X server " + displayName + " has no XTest");
    }
}

XClient::~XClient()
{
    XCloseDisplay(display);
}

std::optional<WindowId> XClient::findWindow(
    const std::string& title, std::chrono::milliseconds timeout, const std::vector<WindowId>& others)
{
    std::optional<WindowId> found;
    // waitUntil tests before it looks at the clock, so even a zero timeout gets one full search.
    // Each try walks the tree afresh, since the window may appear at any time.
    waitUntil([&] {
        for (const WindowId window : windowsTitled(title))
            if (std::find(others.begin(), others.end(), window) == others.end()) {
                found = window;
                return true;
            }
        return false;
    }, timeout);
    return found;
}

std::vector<WindowId> XClient::windowsTitled(const std::string& title)
{
    std::vector<Window> found;
    searchTree(*this, display, DefaultRootWindow(display), title, found);
    return std::vector<WindowId>(found.begin(), found.end());
}

// Climbs parent by parent to the window directly below the root. A window that already sits there
// is its own answer.
WindowId XClient::topLevelOf(WindowId window)
{
    const Window root = DefaultRootWindow(display);
    Window current = window;
    while (true) {
        Window treeRoot = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, current, &treeRoot, &parent, &children, &count))
            return current;
        const std::unique_ptr<Window, XFreeDeleter> owned(children);
        // A parent of 0 means that `current` is the root itself, which has nothing above it.
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
}

bool XClient::windowManagerRuns()
{
    // By convention a window manager owns the selection named after its screen, WM_S0 for screen
    // 0, so an owner means that one is running.
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

std::string XClient::title(WindowId window)
{
    if (const auto name = netWmName(display, window))
        return *name;
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return {};
    const std::unique_ptr<char, XFreeDeleter> owned(name);
    // The returned string is built before `owned` frees the characters it is copied from.
    return name;
}

WindowGeometry XClient::geometry(WindowId window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    WindowGeometry result;
    result.width = attributes.width;
    result.height = attributes.height;
    Window child = 0;
    // The attributes give x and y relative to the parent, which is the frame under a window
    // manager. Translating the window's own origin to the root gives the place of its inside on
    // the screen in both cases.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &result.x, &result.y, &child);
    return result;
}

bool XClient::isViewable(WindowId window)
{
    // The member hides the free function of the same name; without the :: the call would not reach
    // it.
    return ::isViewable(display, window);
}

std::vector<WindowId> XClient::viewableChildren(WindowId window)
{
    std::vector<std::pair<int, WindowId>> found;
    for (const Window child : childrenOf(display, window))
        if (::isViewable(display, child))
            found.emplace_back(geometry(child).x, child);
    // Left to right by x. Only x is compared and the sort is stable, so children with the same x
    // keep the order in which the server listed them.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<WindowId> children;
    for (const auto& [x, child] : found)
        children.push_back(child);
    return children;
}

std::optional<FrameExtents> XClient::frameExtents(WindowId window)
{
    const std::vector<long> items = cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // The property holds four numbers in the order left, right, top, bottom; another count is
    // treated as no answer.
    if (items.size() != 4)
        return std::nullopt;
    FrameExtents extents;
    extents.left = static_cast<int>(items[0]);
    extents.right = static_cast<int>(items[1]);
    extents.top = static_cast<int>(items[2]);
    extents.bottom = static_cast<int>(items[3]);
    return extents;
}

bool XClient::isIconic(WindowId window)
{
    // This property's type is an atom with its own name, so the same atom serves as the wanted
    // type. A window without the property counts as not iconic.
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const std::vector<long> state = cardinals(display, window, "WM_STATE", wmState);
    return !state.empty() && state[0] == IconicState;
}

bool XClient::place(WindowId window, int x, int y)
{
    XMoveWindow(display, window, x, y);
    XSync(display, False);
    // The move is confirmed by reading the position back, for up to defaultPatience. XMoveWindow
    // counts from the parent and geometry() from the root, so the two agree only for a borderless
    // window directly below the root.
    return waitUntil([&] {
        const WindowGeometry where = geometry(window);
        return where.x == x && where.y == y;
    }, defaultPatience);
}

void XClient::requestMove(WindowId window, int x, int y)
{
    // Unlike place(), this does not wait for the result: a window manager may intercept the move
    // and choose another position, so the caller has to check where the window ends up.
    XMoveWindow(display, window, x, y);
    XSync(display, False);
}

void XClient::requestResize(WindowId window, int width, int height)
{
    // Both sizes must be at least 1. X rejects a zero with BadValue, which ignoreError swallows,
    // and the window keeps its size.
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

bool XClient::focus(WindowId window)
{
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // X refuses the focus to a window that is not viewable, and that error is swallowed, so asking
    // who holds the focus is the way to learn whether it worked.
    return focusedWindow() == window;
}

WindowId XClient::focusedWindow()
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    // This can also be None or PointerRoot, which are special values and not windows to pass on.
    return focused;
}

WindowId XClient::rootWindow()
{
    return DefaultRootWindow(display);
}

unsigned XClient::keycodeOf(unsigned long keysym)
{
    // The keycode names a physical key and carries no modifiers: XK_A and XK_a normally give the
    // same one, so a capital needs Shift from the caller.
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    return code;
}

void XClient::pressKey(unsigned long keysym)
{
    XTestFakeKeyEvent(display, keycodeOf(keysym), True, CurrentTime);
    XSync(display, False);
}

void XClient::releaseKey(unsigned long keysym)
{
    XTestFakeKeyEvent(display, keycodeOf(keysym), False, CurrentTime);
    XSync(display, False);
}

void XClient::tapKey(unsigned long keysym, std::initializer_list<unsigned long> modifiers)
{
    for (const unsigned long modifier : modifiers)
        pressKey(modifier);
    pressKey(keysym);
    releaseKey(keysym);
    // Released in reverse, as a hand would: Control and Shift with S goes Control, Shift and S
    // down, then S, Shift and Control up.
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier)
        releaseKey(*modifier);
}

void XClient::movePointer(int rootX, int rootY)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void XClient::movePointer(WindowId window, int x, int y)
{
    // The position is read anew on each call, so a window that has moved is still hit. With its
    // corner at (100, 50), the point (-10, 5) becomes (90, 55) on the screen.
    const WindowGeometry where = geometry(window);
    movePointer(where.x + x, where.y + y);
}

void XClient::pressButton(unsigned button)
{
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void XClient::releaseButton(unsigned button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void XClient::activate(WindowId window)
{
    // 2: from a pager, so the user asked for it.
    XEvent event = clientMessage(display, window, "_NET_ACTIVE_WINDOW", 2);
    // Sent to the root with the substructure masks, because that is where a window manager
    // listens; the window concerned is named inside the message.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

void XClient::turnWheel(int notches)
{
    // X has no wheel events of its own in the core protocol: a notch is a click of button 4 (up)
    // or 5 (down). So -3 clicks button 5 three times, and 0 sends nothing.
    const unsigned button = notches > 0 ? 4 : 5;
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        pressButton(button);
        releaseButton(button);
    }
}

void XClient::requestClose(WindowId window)
{
    // This is a request and not a kill: the program decides what to do with it, and the method
    // returns without waiting for it to close.
    XEvent event
        = clientMessage(display, window, "WM_PROTOCOLS", static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)));
    // With no event mask the message goes to the client that made the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

sf::Image XClient::capture(WindowId window)
{
    const WindowGeometry size = geometry(window);
    return capture(window, sf::IntRect(0, 0, size.width, size.height));
}

sf::Image XClient::capture(WindowId window, const sf::IntRect& area)
{
    sf::Image picture;
    const WindowGeometry where = geometry(window);
    sf::IntRect wanted;
    // The picture has the size of the part inside the window, not of `area`: 50 columns asked for
    // from column 780 of a window 800 wide give 20. With no overlap it is empty, 0 x 0.
    if (!sf::IntRect(0, 0, where.width, where.height).intersects(area, wanted))
        return picture;
    picture.create(static_cast<unsigned>(wanted.width), static_cast<unsigned>(wanted.height), sf::Color::Transparent);
    // X refuses to read a window beyond the screen's edge (BadMatch): only
    // the part on the screen is read, and the rest stays transparent.
    const int screen = DefaultScreen(display);
    // The screen in the window's own coordinates. For a window 200 wide at x = 700 on a screen 800
    // wide it spans -700 to 100, so columns 0 to 99 are read and 100 to 199 stay transparent.
    const sf::IntRect screenInWindow(-where.x, -where.y, DisplayWidth(display, screen), DisplayHeight(display, screen));
    sf::IntRect shown;
    if (!wanted.intersects(screenInWindow, shown))
        return picture;
    XImage* image = XGetImage(display, window, shown.left, shown.top, static_cast<unsigned>(shown.width),
        static_cast<unsigned>(shown.height), AllPlanes, ZPixmap);
    // A failed read gives an empty image, which a caller can tell from the transparent one of a
    // window off the screen.
    if (!image)
        return sf::Image();
    // The masks come from the image itself, so the order and width of the channels need not be
    // assumed.
    const Channel red = channelOf(image->red_mask);
    const Channel green = channelOf(image->green_mask);
    const Channel blue = channelOf(image->blue_mask);
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // `shown` may start further right or lower than `wanted`, and the difference puts each
            // pixel in its place. sf::Color defaults to full alpha, so the pixels read are opaque
            // and stand out from the unread ones.
            picture.setPixel(static_cast<unsigned>(shown.left - wanted.left + x),
                static_cast<unsigned>(shown.top - wanted.top + y),
                sf::Color(channelValue(pixel, red), channelValue(pixel, green), channelValue(pixel, blue)));
        }
    }
    // This frees the pixel data along with the structure, which XFree alone would not.
    XDestroyImage(image);
    return picture;
}
