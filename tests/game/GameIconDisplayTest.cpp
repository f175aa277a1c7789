#include "game/MyGameTestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// _NET_WM_ICON as a taskbar reads it: width, height, then one ARGB value per pixel.
std::vector<unsigned long> windowIcon(sf::WindowHandle window)
{
    std::vector<unsigned long> values;
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display.get(), "_NET_WM_ICON", False);
    if (XGetWindowProperty(display.get(), window, property, 0, 1 << 16, False, XA_CARDINAL, &type, &format, &count,
            &after, &data) == Success && data) {
        if (format == 32) {
            const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

class GameIconTest : public GameInTempDir {};

TEST_F(GameIconTest, TheWindowCarriesTheGamesIcon)
{
    sf::Image icon;
    ASSERT_TRUE(icon.loadFromFile(sourceDir() + "/assets/icon.png"));
    game.window.create(sf::VideoMode(640, 480, 32), "Quillhop icon");
    CaptureStdout(); // no level in the test folder
    game.loadContent();
    GetCapturedStdout();

    const std::vector<unsigned long> values = windowIcon(game.window.getSystemHandle());
    ASSERT_EQ(values.size(), 2u + 32 * 32);
    EXPECT_EQ(values[0], 32u);
    EXPECT_EQ(values[1], 32u);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x) {
            const sf::Color c = icon.getPixel(x, y);
            const unsigned long argb = (static_cast<unsigned long>(c.a) << 24) | (static_cast<unsigned long>(c.r) << 16)
                | (static_cast<unsigned long>(c.g) << 8) | c.b;
            // Each 32-bit value travels in a long; only its low 32 bits count.
            ASSERT_EQ(values[2 + y * 32 + x] & 0xffffffffu, argb) << "pixel " << x << "," << y;
        }
}

}
