#include "framework/WindowAnchor.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool WindowAnchor::anchorInside(sf::WindowHandle window)
{
    // A connection of our own (SFML does not share its one); synced before it
    // closes, so the server has the hint before SFML's move reaches it.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display, window, &hints, &supplied))
        hints.flags = 0;
    hints.flags |= PWinGravity;
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(display, window, &hints);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
