#include "harness/DrawingWatch.h"

#include <stdexcept>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

DrawingWatch::DrawingWatch(const std::string& displayName, WindowId window)
{
    display = XOpenDisplay(displayName.c_str());
    if (!display)
        throw std::runtime_error("cannot connect to the X server " + displayName);
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        XCloseDisplay(display);
        throw std::runtime_error("the X server " + displayName + " reports no drawing (no DAMAGE)");
    }
    // Every drawing request reported as it comes, not once until acknowledged.
    damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    // The server reports the window's whole picture as the watch begins,
    // which nobody drew.
    drawsSinceLastAsked();
}

DrawingWatch::~DrawingWatch()
{
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
}

int DrawingWatch::drawsSinceLastAsked()
{
    // A round trip, so that every report the server has sent so far is in.
    XSync(display, False);
    int reports = 0;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == eventBase + XDamageNotify)
            ++reports;
    }
    return reports;
}
