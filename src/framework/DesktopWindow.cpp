/*
 * Queries and changes the window over an X connection opened by the first call that needs it and
 * closed by the destructor. Queries scan atom lists: the root's _NET_SUPPORTED for what a window
 * manager announces, the window's _NET_WM_STATE for what is in force. State changes are only
 * requests sent to the root, so a query right after one may still give the old answer. Where full
 * screen is not announced, the window is moved and sized directly, and its old geometry waits in
 * covering for the way back.
 */
#include "framework/DesktopWindow.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
constexpr long addState = 1;
constexpr long toggleState = 2;
constexpr long fromAnApplication = 1; // the source of a request, as EWMH numbers it

// The atoms of a property that holds a list of them; empty when it holds none.
template <typename Visit>
void forEachAtom(Display* display, Window window, Atom property, Visit visit)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most the first 1024 atoms are visited.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data)
            != Success
        || !data)
        return;
    // Xlib hands over format 32 items as C longs, even where those have 64 bits, which is why the
    // cast to Atom fits.
    if (type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            visit(atoms[i]);
    }
    XFree(data);
}
}

DesktopWindow::~DesktopWindow()
{
    if (display)
        XCloseDisplay(display);
}

Display* DesktopWindow::connection()
{
    if (!opened) {
        opened = true;
        display = XOpenDisplay(nullptr);
    }
    return display;
}

bool DesktopWindow::setMinimumSize(sf::WindowHandle window, sf::Vector2u size)
{
    Display* x = connection();
    if (!x)
        return false;
    XSizeHints hints{};
    long supplied = 0;
    // With no hints to read, the flags start from none, so that only the minimum size set below
    // counts as given.
    if (!XGetWMNormalHints(x, window, &hints, &supplied))
        hints.flags = 0;
    hints.flags |= PMinSize;
    hints.min_width = static_cast<int>(size.x);
    hints.min_height = static_cast<int>(size.y);
    XSetWMNormalHints(x, window, &hints);
    XSync(x, False);
    return true;
}

bool DesktopWindow::windowManagerSupports(const char* state)
{
    Display* x = connection();
    if (!x)
        return false;
    const Atom wanted = XInternAtom(x, state, False);
    bool found = false;
    forEachAtom(x, DefaultRootWindow(x), XInternAtom(x, "_NET_SUPPORTED", False),
        [&](Atom atom) { found = found || atom == wanted; });
    return found;
}

bool DesktopWindow::hasState(sf::WindowHandle window, const char* state)
{
    Display* x = connection();
    if (!x)
        return false;
    const Atom wanted = XInternAtom(x, state, False);
    bool found = false;
    forEachAtom(x, window, XInternAtom(x, "_NET_WM_STATE", False), [&](Atom atom) { found = found || atom == wanted; });
    return found;
}

void DesktopWindow::requestState(sf::WindowHandle window, long action, const char* first, const char* second)
{
    Display* x = connection();
    if (!x)
        return;
    // One message carries up to two states, so both maximised directions change together; a zero
    // atom means there is no second one.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = action;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(x, first, False));
    event.xclient.data.l[2] = second ? static_cast<long>(XInternAtom(x, second, False)) : 0;
    event.xclient.data.l[3] = fromAnApplication;
    // The window manager listens on the root with these masks; sent to the window itself, the
    // request would not reach it.
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // No event loop runs on this connection, so an unflushed request could sit in Xlib's buffer.
    XFlush(x);
}

bool DesktopWindow::isMaximized(sf::WindowHandle window)
{
    // A window stretched in one direction only does not count as maximised.
    return hasState(window, "_NET_WM_STATE_MAXIMIZED_VERT") && hasState(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool DesktopWindow::isFullScreen(sf::WindowHandle window)
{
    return covering.on || hasState(window, "_NET_WM_STATE_FULLSCREEN");
}

void DesktopWindow::maximize(sf::WindowHandle window)
{
    if (windowManagerSupports("_NET_WM_STATE_MAXIMIZED_VERT"))
        requestState(window, addState, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void DesktopWindow::toggleFullScreen(sf::WindowHandle window)
{
    Display* x = connection();
    if (!x)
        return;
    // Covering is tested first: a window the game itself spread out must get its saved geometry
    // back, even if a window manager has started since.
    if (!covering.on && windowManagerSupports("_NET_WM_STATE_FULLSCREEN")) {
        requestState(window, toggleState, "_NET_WM_STATE_FULLSCREEN");
        return;
    }
    if (covering.on) {
        XMoveResizeWindow(x, window, covering.x, covering.y, covering.width, covering.height);
        covering.on = false;
    } else {
        // No window manager: the window sits right on the root, where its position is its own.
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x, window, &attributes))
            return;
        // Saved before the move: a 640x480 window at (100, 50) goes to (0, 0) at the screen's
        // size, and the next toggle restores those four numbers.
        covering = {true, attributes.x, attributes.y, static_cast<unsigned>(attributes.width),
            static_cast<unsigned>(attributes.height)};
        const Screen* screen = attributes.screen;
        XMoveResizeWindow(x, window, 0, 0, static_cast<unsigned>(WidthOfScreen(screen)),
            static_cast<unsigned>(HeightOfScreen(screen)));
        XRaiseWindow(x, window);
    }
    XFlush(x);
}
