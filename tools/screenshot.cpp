// quillhop_screenshot GAME FOLDER PICTURE.png
// Starts a private X server, runs GAME in FOLDER (which holds "Test.txt" and
// the pictures it names), lets it play for a moment and saves what its window
// shows as a PNG. scripts/screenshot prepares the folder with the bundled level.

#include "harness/ChildProcess.h"
#include "harness/Polling.h"
#include "harness/XClient.h"
#include "harness/XServer.h"

#include <exception>
#include <iostream>
#include <string>
#include <thread>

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

int takeScreenshot(const std::string& game, const std::string& folder, const std::string& picture)
{
    const XServer server(defaultPatience);
    XClient client(server.displayName());
    ChildProcess::Options options;
    options.arguments = {game};
    options.workingDirectory = folder;
    options.environment = {{"DISPLAY", server.displayName()}};
    ChildProcess running(options);

    const auto window = client.findWindow("Quillhop", defaultPatience);
    if (!window) {
        const auto status = running.waitForExit(std::chrono::milliseconds(0));
        std::cerr << "The game opened no window (" << (status ? describeExit(*status) : "still running")
                  << "). It printed:\n" << running.output() << running.errors();
        return 1;
    }
    // Wholly on the screen and holding the keyboard, as on a desktop.
    client.place(*window, 80, 60);
    client.focus(*window);
    if (!waitUntil([&] { return hasDrawn(client.capture(*window)); })) {
        std::cerr << "The game drew nothing. It printed:\n" << running.output() << running.errors();
        return 1;
    }
    // A moment for the player to land and the sliding tile to move out of the corner.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const sf::Image shot = client.capture(*window);
    if (!shot.saveToFile(picture)) {
        std::cerr << "Could not write " << picture << "\n";
        return 1;
    }
    client.requestClose(*window);
    running.waitForExit(std::chrono::milliseconds(5000));
    std::cout << "Saved a screenshot to " << picture << std::endl;
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " GAME FOLDER PICTURE.png\n";
        return 2;
    }
    try {
        return takeScreenshot(argv[1], argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
