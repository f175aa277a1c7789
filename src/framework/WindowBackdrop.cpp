#include "framework/WindowBackdrop.h"

#include <cstdlib>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// An 8-bit channel placed where the visual's mask wants it, scaled to the mask's width.
unsigned long channel(sf::Uint8 value, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const unsigned long lowestBit = mask & (~mask + 1);
    const unsigned long full = mask / lowestBit;
    return ((static_cast<unsigned long>(value) * full + 127) / 255) * lowestBit;
}

}

WindowBackdrop::~WindowBackdrop()
{
    clear();
    if (display)
        XCloseDisplay(display);
}

bool WindowBackdrop::show(sf::WindowHandle target, const sf::Image& picture)
{
    clear();
    if (!display)
        display = XOpenDisplay(nullptr);
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, target, &attributes))
        return false;
    const unsigned width = picture.getSize().x;
    const unsigned height = picture.getSize().y;
    if (width == 0 || height == 0)
        return false;

    XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
        nullptr, width, height, 32, 0);
    if (!image)
        return false;
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
    if (!image->data) {
        XDestroyImage(image);
        return false;
    }
    const Visual& visual = *attributes.visual;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const sf::Color c = picture.getPixel(x, y);
            XPutPixel(image, static_cast<int>(x), static_cast<int>(y),
                channel(c.r, visual.red_mask) | channel(c.g, visual.green_mask) | channel(c.b, visual.blue_mask));
        }

    window = target;
    pixmap = XCreatePixmap(display, target, width, height, static_cast<unsigned>(attributes.depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
    XFreeGC(display, gc);
    XDestroyImage(image); // frees the pixels too
    XSetWindowBackgroundPixmap(display, window, pixmap);
    XFlush(display);
    return true;
}

void WindowBackdrop::clear()
{
    if (!display || !pixmap)
        return;
    XSetWindowBackgroundPixmap(display, window, None);
    XFreePixmap(display, pixmap);
    // Done, not only sent: the window goes on the game's own connection next,
    // and the server may take that first, and our request then fails on a
    // window it no longer has; Xlib's default answer to that ends the game.
    XSync(display, False);
    pixmap = 0;
    window = 0;
}
