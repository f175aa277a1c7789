#include "harness/GameSession.h"

#include <algorithm>

#include <fstream>
#include <stdexcept>

namespace {

void writeInto(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

}

sf::Vector2i centredWindowPosition(ScreenSize screen, int windowWidth, int windowHeight)
{
    return sf::Vector2i((screen.width - windowWidth) / 2, (screen.height - windowHeight) / 2);
}

GameSession::GameSession(const Options& options) : folder(options.folder)
{
    if (options.program.empty())
        throw std::runtime_error("no game program to start");
    for (const auto& [name, bytes] : options.files)
        writeInto(file(name), bytes);

    xServer = options.sharedServer ? options.sharedServer : std::make_shared<XServer>(options.patience, options.screen);
    xClient = std::make_unique<XClient>(xServer->displayName());
    if (options.windowManager)
        startWindowManager(options);
    ChildProcess::Options start;
    start.arguments = {options.program};
    start.arguments.insert(start.arguments.end(), options.arguments.begin(), options.arguments.end());
    start.workingDirectory = options.folder;
    start.environment = options.environment;
    start.environment.emplace_back("DISPLAY", xServer->displayName());
    // What the game keeps for its user between starts (its settings, its
    // records, the player's levels) goes into its own folder, and what its libraries keep while
    // it runs into a private folder of the session's (without one, the sound
    // library's client makes a folder of its own in /tmp for every game and
    // leaves it there), not the home or the /tmp of whoever runs the checks,
    // unless the check names a place itself.
    const auto given = [&](const std::string& variable) {
        return std::any_of(options.environment.begin(), options.environment.end(),
            [&](const auto& entry) { return entry.first == variable; });
    };
    for (const auto& [variable, folderName] : {std::pair<std::string, std::string>{"XDG_CONFIG_HOME", ".config"},
             {"XDG_STATE_HOME", ".state"}, {"XDG_DATA_HOME", ".data"}})
        if (!given(variable))
            start.environment.emplace_back(variable, file(folderName));
    if (!given("XDG_RUNTIME_DIR")) {
        runtimeFolder = std::make_unique<TempDir>();
        start.environment.emplace_back("XDG_RUNTIME_DIR", runtimeFolder->path());
    }
    // On a shared server the windows titled alike already there are another session's.
    const std::vector<WindowId> others = options.sharedServer ? xClient->windowsTitled(options.title) : std::vector<WindowId>{};
    process = std::make_unique<ChildProcess>(start);

    const auto found = xClient->findWindow(options.title, options.patience, others);
    if (!found) {
        const auto status = process->waitForExit(std::chrono::milliseconds(0));
        throw std::runtime_error("no window titled " + options.title + " (the program: "
            + (status ? describeExit(*status) : "still running") + "); it printed:\n" + process->output()
            + "\nand on its error stream:\n" + process->errors());
    }
    gameWindow = *found;
    if (windowManager)
        waitForTheWindowManager(options);
    else
        placeAndFocus(options);
}

void GameSession::waitForTheWindowManager(const Options& options)
{
    // It has mapped the window (findWindow saw it viewable) and hands it the focus next.
    if (!waitUntil([&] { return xClient->focusedWindow() == gameWindow; }, options.patience))
        throw std::runtime_error("the window manager did not give the window the focus");
    const WindowGeometry where = xClient->geometry(gameWindow);
    position = sf::Vector2i(where.x, where.y);
}

void GameSession::placeAndFocus(const Options& options)
{
    // SFML centres a new window badly (on an 800 x 600 screen its bottom rows
    // stay off the screen, where nothing can be captured or pointed at), and
    // no window manager is there to fix it.
    const WindowGeometry size = xClient->geometry(gameWindow);
    position = options.position ? *options.position : centredWindowPosition(screen(), size.width, size.height);
    if (!xClient->place(gameWindow, position.x, position.y))
        throw std::runtime_error("the window did not move to where it was put");
    if (!xClient->focus(gameWindow))
        throw std::runtime_error("the window did not take the keyboard focus");
}

void GameSession::startWindowManager(const Options& options)
{
    ChildProcess::Options start;
    start.arguments = {"openbox"};
    if (!options.windowManagerConfig.empty()) {
        writeInto(file(".openbox-rc.xml"), options.windowManagerConfig);
        start.arguments.insert(start.arguments.end(), {"--config-file", file(".openbox-rc.xml")});
    }
    // Its configuration is Debian's, not that of whoever runs the checks.
    start.environment = {{"DISPLAY", xServer->displayName()}, {"XDG_CONFIG_HOME", file(".no-config")}};
    windowManager = std::make_unique<ChildProcess>(start);
    if (!waitUntil([&] { return xClient->windowManagerRuns() || !windowManager->isRunning(); }, options.patience)
        || !windowManager->isRunning())
        throw std::runtime_error("openbox did not take the screen; it printed:\n" + windowManager->errors());
}

std::string GameSession::file(const std::string& name) const
{
    return folder.empty() ? name : folder + "/" + name;
}
