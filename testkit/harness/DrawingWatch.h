#pragma once

#include "harness/XClient.h"

#include <string>

// Counts what is drawn into a window, told by the X server itself (its
// DAMAGE extension): each frame a game presents reports the part of the
// window it drew. No frames are counted from the window's pixels, so a
// frame that shows the same picture again counts too.
class DrawingWatch {
public:
    // Watches `window` on the server `displayName` from a connection of its
    // own; throws std::runtime_error when the server can't report drawing.
    DrawingWatch(const std::string& displayName, WindowId window);
    ~DrawingWatch();
    DrawingWatch(const DrawingWatch&) = delete;
    DrawingWatch& operator=(const DrawingWatch&) = delete;

    // The reports of drawing that came in since the last call.
    int drawsSinceLastAsked();

private:
    _XDisplay* display = nullptr;
    unsigned long damage = 0;
    int eventBase = 0;
};
