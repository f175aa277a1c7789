#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/WindowHandle.hpp>

struct _XDisplay;

// A picture that the X server itself paints into a window wherever the window
// gets a part of itself back from a window that covered it. Without a
// compositor X keeps no copy of what was covered, so a game that draws
// nothing meanwhile would show the trail of whatever was dragged across it.
class WindowBackdrop {
public:
    WindowBackdrop() = default;
    ~WindowBackdrop();
    WindowBackdrop(const WindowBackdrop&) = delete;
    WindowBackdrop& operator=(const WindowBackdrop&) = delete;

    // Makes the picture the window's background; false if X could not (no display).
    bool show(sf::WindowHandle window, const sf::Image& picture);
    // Back to no background, as SFML makes its windows: the game paints every pixel.
    void clear();

private:
    _XDisplay* display = nullptr; // a connection of our own: SFML does not share its one
    sf::WindowHandle window = 0;
    unsigned long pixmap = 0;
};
