#include "framework/WindowAnchor.h"

#include <SFML/Window/Window.hpp>

#include <gtest/gtest.h>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

TEST(WindowAnchorDisplayTest, AddsStaticGravityAndKeepsTheFixedSize)
{
    sf::Window window(sf::VideoMode(640, 480), "Anchored", sf::Style::Close);
    ASSERT_TRUE(WindowAnchor::anchorInside(window.getSystemHandle()));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSizeHints hints{};
    long supplied = 0;
    const bool read = XGetWMNormalHints(display, window.getSystemHandle(), &hints, &supplied);
    XCloseDisplay(display);
    ASSERT_TRUE(read);
    EXPECT_TRUE(hints.flags & PWinGravity);
    EXPECT_EQ(hints.win_gravity, StaticGravity);
    // SFML's own hints of a window that cannot be resized stay as they were.
    ASSERT_TRUE(hints.flags & PMinSize);
    ASSERT_TRUE(hints.flags & PMaxSize);
    EXPECT_EQ(hints.min_width, 640);
    EXPECT_EQ(hints.min_height, 480);
    EXPECT_EQ(hints.max_width, 640);
    EXPECT_EQ(hints.max_height, 480);
}

}
