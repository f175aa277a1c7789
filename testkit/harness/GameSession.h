#pragma once

#include "harness/ChildProcess.h"
#include "harness/Polling.h"
#include "harness/XClient.h"
#include "harness/XServer.h"
#include "scratch/TempDir.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The game running as a player runs it, for every program that drives it
// from outside (the end-to-end tests, the soak, the screenshot tool, the
// real-game benchmark): a private X server, the game binary in a folder of
// its own, and its window found and holding the keyboard, put in the middle
// of the screen by the session (or, under a window manager, wherever that
// puts it). Input goes in through XTest; what comes back is the window's
// pixels, the game's output lines and its exit status. Everything ends with
// this object.
class GameSession {
public:
    struct Options {
        std::string program;                // the game binary (or a stand-in with a window)
        std::vector<std::string> arguments; // after the program's own name
        std::string folder;                 // its working folder, made and removed by the caller; empty: ours
        // Written into the folder before the start, name then bytes: the
        // level text, the pictures.
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::pair<std::string, std::string>> environment; // on top of ours; DISPLAY is set
        ScreenSize screen;                  // the X server's, 800 x 600 by default
        // The X server of another session to run on (its screen, its focus,
        // its clipboard shared), or none for one of this session's own.
        std::shared_ptr<XServer> sharedServer;
        // Where the window's top-left corner goes on a bare server; none: the middle of the screen.
        std::optional<sf::Vector2i> position;
        // openbox manages the windows, as on a desktop: it frames, places and
        // focuses the game's window; the session waits for that instead of
        // placing and focusing the window itself.
        bool windowManager = false;
        // openbox's rc.xml; empty: Debian's own (/etc/xdg/openbox/rc.xml).
        std::string windowManagerConfig;
        std::string title = "Quillhop";     // of the window to wait for
        std::chrono::milliseconds patience = defaultPatience; // for the server and the window to show up
    };

    // Starts everything and returns once the window has the focus;
    // throws std::runtime_error saying what did not come up (with what the
    // program printed).
    explicit GameSession(const Options& options);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    XServer& server() { return *xServer; }
    // For another session to run on the same server.
    const std::shared_ptr<XServer>& sharedServer() const { return xServer; }
    XClient& client() { return *xClient; }
    ChildProcess& game() { return *process; }
    // The game's own window (inside its frame under a window manager).
    WindowId window() const { return gameWindow; }
    // The frame around it under a window manager; the window itself on a bare server.
    WindowId frame() { return xClient->topLevelOf(gameWindow); }
    ScreenSize screen() const { return xServer->screen(); }
    // The top-left corner of the window's inside on the screen, where the
    // session or the window manager put it.
    sf::Vector2i windowPosition() const { return position; }
    // A file of the game's folder.
    std::string file(const std::string& name) const;

    // The keyboard by keysym (XK_Right, XK_s...); a tap presses the modifiers
    // first and releases them last.
    void pressKey(unsigned long keysym) { xClient->pressKey(keysym); }
    void releaseKey(unsigned long keysym) { xClient->releaseKey(keysym); }
    void tapKey(unsigned long keysym, std::initializer_list<unsigned long> modifiers = {})
    {
        xClient->tapKey(keysym, modifiers);
    }
    // The pointer relative to the window's top-left corner (it may lie
    // outside the window); 1 is the left button, 2 the middle one, 3 the
    // right one. Positive notches turn the wheel away from the user.
    void movePointer(int x, int y) { xClient->movePointer(gameWindow, x, y); }
    void pressButton(unsigned button) { xClient->pressButton(button); }
    void releaseButton(unsigned button) { xClient->releaseButton(button); }
    // Press and release at once, as xdotool's click sends them.
    void tapButton(unsigned button)
    {
        xClient->pressButton(button);
        xClient->releaseButton(button);
    }
    void turnWheel(int notches) { xClient->turnWheel(notches); }
    // What a window manager's close button sends.
    void requestClose() { xClient->requestClose(gameWindow); }

    sf::Image capture() { return xClient->capture(gameWindow); }
    sf::Image capture(const sf::IntRect& area) { return xClient->capture(gameWindow, area); }

    // Output so far; marking it before an action and waiting from the mark
    // finds that action's own lines.
    const std::string& output() { return process->output(); }
    const std::string& errors() { return process->errors(); }
    size_t mark() { return process->output().size(); }
    bool waitForOutput(const std::string& text, size_t from = 0, std::chrono::milliseconds timeout = defaultPatience)
    {
        return process->waitForOutput(text, timeout, from);
    }
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = defaultPatience)
    {
        return process->waitForExit(timeout);
    }

private:
    void startWindowManager(const Options& options);
    void waitForTheWindowManager(const Options& options);
    void placeAndFocus(const Options& options);

    std::string folder;
    std::unique_ptr<TempDir> runtimeFolder; // the game's XDG_RUNTIME_DIR, removed once it has ended
    std::shared_ptr<XServer> xServer;
    std::unique_ptr<XClient> xClient;
    std::unique_ptr<ChildProcess> windowManager; // none on a bare server
    std::unique_ptr<ChildProcess> process;
    WindowId gameWindow = 0;
    sf::Vector2i position;
};

// Centred on the screen, so that there is room around the window to point outside it.
sf::Vector2i centredWindowPosition(ScreenSize screen, int windowWidth, int windowHeight);
