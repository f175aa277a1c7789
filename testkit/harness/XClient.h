#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// Xlib's own header defines macros (None, Bool, Status...) that clash with
// other libraries, so it stays out of this header: an X window is an XID.
using WindowId = unsigned long;
struct _XDisplay;

// Where a top-level window is: its top-left corner on the root window and its size.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The widths of the frame a window manager put around a window, as it
// announces them in _NET_FRAME_EXTENTS.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Our own connection to an X server: finds a window by its title, gives it the
// focus, drives the keyboard and the pointer through XTest (as if a user did),
// asks the window to close the way a window manager would, and reads back
// what the window shows.
class XClient {
public:
    explicit XClient(const std::string& displayName); // throws std::runtime_error
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The first viewable window with this title (_NET_WM_NAME or WM_NAME),
    // or with a title that ends in " - " and it (a document's name before
    // the program's, "Meadow.txt - Quillhop"), anywhere in the tree: under a
    // window manager, the program's own window inside its frame.
    // Windows in `others` are passed over: those of other programs on the same server.
    std::optional<WindowId> findWindow(
        const std::string& title, std::chrono::milliseconds timeout, const std::vector<WindowId>& others = {});
    // Every viewable window with this title, in the order of the tree.
    std::vector<WindowId> windowsTitled(const std::string& title);
    // The top-level window that holds `window`: the frame a window manager
    // put it in, or the window itself when it sits right on the root.
    WindowId topLevelOf(WindowId window);
    // True once a window manager holds the screen's WM_S0 selection, as a
    // running one does.
    bool windowManagerRuns();
    std::string title(WindowId window);
    WindowGeometry geometry(WindowId window);
    bool isViewable(WindowId window);
    // The viewable windows right inside `window`, left to right (by their x):
    // the parts of a frame, the buttons of a title bar.
    std::vector<WindowId> viewableChildren(WindowId window);
    // What the window manager announced for the window; none before it framed it.
    std::optional<FrameExtents> frameExtents(WindowId window);
    // True while the window manager keeps the window iconified (WM_STATE).
    bool isIconic(WindowId window);

    // Moves the window so that its top-left corner is at (x, y) on the root
    // window; true when it got there. Only for a bare server: a window
    // manager would place the frame, not the window.
    bool place(WindowId window, int x, int y);
    // Under a window manager: asks it to move the window, as a program moving
    // its own window does (where the frame goes depends on the window's gravity).
    void requestMove(WindowId window, int x, int y);
    // The same for the window's size, as a program sizing its own window does.
    void requestResize(WindowId window, int width, int height);

    // No window manager runs to hand out the keyboard. SFML gives a window it
    // maps the focus itself (its first events are a lost and a gained focus);
    // this makes sure of it. True when the window holds the focus afterwards.
    bool focus(WindowId window);
    WindowId focusedWindow();
    // Giving the root window the focus takes it from every other window.
    WindowId rootWindow();

    // Keys by keysym (XK_Right, XK_s, XK_Control_L...).
    void pressKey(unsigned long keysym);
    void releaseKey(unsigned long keysym);
    // Presses the modifiers in order, taps the key, releases the modifiers in reverse.
    void tapKey(unsigned long keysym, std::initializer_list<unsigned long> modifiers = {});

    void movePointer(int rootX, int rootY);
    // Relative to the window's top-left corner; may lie outside the window.
    void movePointer(WindowId window, int x, int y);
    // 1 is the left button, 2 the middle one, 3 the right one.
    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    // Turns the wheel by whole notches, each a click of its button as X
    // reports a wheel: positive away from the user (button 4, SFML's delta
    // +1), negative towards the user (button 5, delta -1).
    void turnWheel(int notches);

    // What a pager or a taskbar sends to bring a window to the front with the
    // focus, iconified or not: a _NET_ACTIVE_WINDOW request to the window manager.
    void activate(WindowId window);

    // A WM_DELETE_WINDOW request, what the close button of a window manager sends.
    void requestClose(WindowId window);

    // The window's pixels as they are on the screen now: all of them, or
    // those of `area` (in the window's coordinates, clipped to the window).
    // Pixels beyond the screen's edge come back transparent.
    sf::Image capture(WindowId window);
    sf::Image capture(WindowId window, const sf::IntRect& area);

private:
    unsigned keycodeOf(unsigned long keysym);

    _XDisplay* display = nullptr;
};
