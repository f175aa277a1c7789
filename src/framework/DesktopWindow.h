#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/WindowHandle.hpp>

struct _XDisplay;

// The game's window as the desktop treats it: its smallest size, whether the
// window manager has it maximised or full screen, and full screen on and off
// as a desktop program does it. SFML 2.5.1 goes full screen only by making a
// new window in its Fullscreen style, which switches the screen's video mode
// through XRandR and gives the game another X window (its icon, its size
// hints and the frame kept as its background gone with the old one); here the
// window manager is asked to let the same window cover the screen
// (_NET_WM_STATE_FULLSCREEN), and where none runs the game moves and sizes the
// window over the screen itself. A connection to X of its own, opened at the
// first call (SFML does not share its one).
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Tells the window manager the smallest size to let the window be made,
    // keeping the other size hints. SFML gives a resizable window none, and a
    // window dragged to a few pixels leaves the game nothing to draw in.
    bool setMinimumSize(sf::WindowHandle window, sf::Vector2u size);

    // As the window manager has it now; false where none runs.
    bool isMaximized(sf::WindowHandle window);
    bool isFullScreen(sf::WindowHandle window);

    // Asks the window manager to maximise the window, as its title bar's
    // button does; nothing where none runs.
    void maximize(sf::WindowHandle window);
    // Full screen on when off, off when on.
    void toggleFullScreen(sf::WindowHandle window);

private:
    _XDisplay* connection();
    bool windowManagerSupports(const char* state);
    bool hasState(sf::WindowHandle window, const char* state);
    // A _NET_WM_STATE request: 0 removes, 1 adds, 2 toggles the states.
    void requestState(sf::WindowHandle window, long action, const char* first, const char* second = nullptr);

    _XDisplay* display = nullptr;
    bool opened = false; // tried: a failed open is not tried again

    // Where the window was before the game covered the screen with it itself.
    struct Covering {
        bool on = false;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
    };
    Covering covering;
};
