// quillhop_screenshot GAME FOLDER PICTURE.png [KEY...]
// Starts a private X server, runs GAME in FOLDER (which holds "Test.txt" and
// the pictures it names), lets it play for a moment, taps the KEYs given (X
// key names: Tab, 2, y...) and saves what its window shows as a PNG.
// scripts/screenshot prepares the folder with the bundled level.

#include "harness/GameSession.h"

#include <X11/Xlib.h>

#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool hasDrawn(const sf::Image& shot)
{
    // The window is black until the game presents its first frame.
    const sf::Vector2u size = shot.getSize();
    for (unsigned y = 0; y < size.y; y += 8)
        for (unsigned x = 0; x < size.x; x += 8)
            if (shot.getPixel(x, y) != sf::Color::Black)
                return true;
    return false;
}

int takeScreenshot(
    const std::string& game, const std::string& folder, const std::string& picture, const std::vector<std::string>& keys)
{
    std::vector<unsigned long> keysyms;
    std::vector<std::string> arguments;
    for (const std::string& key : keys) {
        if (key.rfind("--", 0) == 0) {
            arguments.push_back(key);
            continue;
        }
        const KeySym keysym = XStringToKeysym(key.c_str());
        if (keysym == NoSymbol) {
            std::cerr << "No key named " << key << "\n";
            return 2;
        }
        keysyms.push_back(keysym);
    }
    GameSession::Options options;
    options.program = game;
    options.folder = folder;
    options.arguments = arguments;
    // Wholly on the screen and holding the keyboard, as on a desktop.
    GameSession session(options);
    if (!waitUntil([&] { return hasDrawn(session.capture()); })) {
        std::cerr << "The game drew nothing. It printed:\n" << session.output() << session.errors();
        return 1;
    }
    // A moment for the player to land and the sliding tile to move out of the corner.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (const unsigned long keysym : keysyms)
        session.tapKey(keysym);
    if (!keysyms.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a frame or two to show what they did
    const sf::Image shot = session.capture();
    if (!shot.saveToFile(picture)) {
        std::cerr << "Could not write " << picture << "\n";
        return 1;
    }
    session.requestClose();
    session.waitForExit(std::chrono::milliseconds(5000));
    std::cout << "Saved a screenshot to " << picture << std::endl;
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: " << argv[0] << " GAME FOLDER PICTURE.png [KEY...]\n";
        return 2;
    }
    try {
        return takeScreenshot(argv[1], argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
