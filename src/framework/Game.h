#pragma once

#include "framework/DesktopWindow.h"
#include "framework/LoopPlatform.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <string>

// The application base: owns the window, runs the paced main loop (each
// iteration at least 16 ms) and calls the seven hooks that a game overrides.
// The window is a desktop program's: resizable, maximisable, full screen on request.
class Game {
public:
    // Shortest iteration of the main loop, in whole milliseconds.
    static constexpr int framePeriodMs = 16;
    // The smallest the window may be made: half its first size, room still
    // for the level and the status line.
    static constexpr unsigned smallestWidth = 320;
    static constexpr unsigned smallestHeight = 240;

    virtual void quit();
    virtual void loadContent();
    virtual void initialize();
    virtual void handleEvent(sf::Event event);
    virtual void update();
    virtual void draw();
    // Asked after each update: whether a draw now would show anything other
    // than the frame presented last. While it would not, the loop draws
    // nothing and the window keeps showing that frame, as it does unfocused.
    // Game's answer is always yes, so a game that says nothing draws every frame.
    virtual bool pictureChanged();
    // Asked when the picture stands still: whether it stays so long enough
    // to be worth keeping for the window to show (a copy of the whole frame).
    // Not while a frame is due within a second anyway, as a caret's blink
    // is: the frame is kept once the focus goes, as always.
    virtual bool pictureStaysStill() { return true; }

    void run(sf::VideoMode mode, std::string title);
    bool isQuitting() const;

protected:
    // The loop itself, on any source of events and time; run() drives it with the window's.
    void runLoop(LoopPlatform& platform);

    // Full screen on or off, as F11 does in a desktop program: the window
    // manager lets the window cover the screen, or, where none runs, the
    // game makes it do so itself.
    void toggleFullScreen();
    // Asks the window manager to maximise the window (a size kept maximised from the last run).
    void maximizeWindow();
    bool isMaximized();
    bool isFullScreen();
    // The window's size as last seen neither maximised nor full screen: the
    // size to open at next time. Its first size until it is resized.
    sf::Vector2u restoredSize() const { return restored; }

    sf::RenderWindow window;
    float fps = 0;        // 1000 / whole milliseconds of the previous iteration
    bool quitting = false;
    bool focused = true;

private:
    // A resize seen by the loop, focused or not (the event itself is dropped
    // while unfocused): the size to remember, unless it is the window manager's.
    void noteResize(sf::Vector2u size);

    DesktopWindow desktop;
    sf::Vector2u restored;
};
