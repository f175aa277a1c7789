#include "framework/Game.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// What the X server knows about a window, read through our own connection.
struct XWindowFacts {
    std::string title;
    bool fixedSize = false; // the size hints pin the minimum and maximum to one size
    int minWidth = 0;
    int minHeight = 0;
    sf::Vector2i corner;       // the window's top-left pixel on the screen
    sf::Vector2i screenSize;
};

XWindowFacts readXWindow(sf::WindowHandle handle)
{
    XWindowFacts facts;
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return facts;

    char* name = nullptr;
    if (XFetchName(display.get(), handle, &name) && name) {
        facts.title = name;
        XFree(name);
    }

    const Window root = DefaultRootWindow(display.get());
    Window child = 0;
    XTranslateCoordinates(display.get(), handle, root, 0, 0, &facts.corner.x, &facts.corner.y, &child);
    facts.screenSize = sf::Vector2i(DisplayWidth(display.get(), DefaultScreen(display.get())),
        DisplayHeight(display.get(), DefaultScreen(display.get())));

    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display.get(), handle, &hints, &supplied)) {
        facts.fixedSize = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width
            && hints.min_height == hints.max_height;
        facts.minWidth = hints.min_width;
        facts.minHeight = hints.min_height;
    }
    return facts;
}

// Records its hooks and what the window looks like from inside them; quits
// from the third update.
class ProbeGame : public Game {
public:
    void loadContent() override
    {
        Game::loadContent();
        log.push_back("loadContent");
        openDuringLoad = window.isOpen();
        sizeDuringLoad = window.getSize();
        xWindow = readXWindow(window.getSystemHandle());
    }
    void initialize() override
    {
        Game::initialize();
        log.push_back("initialize");
    }
    void update() override
    {
        Game::update();
        log.push_back("update");
        if (++updates == 3)
            quit();
    }
    void draw() override
    {
        // Paint the frame red first, so that Game's own clear shows in the pixels.
        window.clear(sf::Color::Red);
        Game::draw();
        log.push_back("draw");
        if (centreAfterClear == sf::Color::Transparent)
            centreAfterClear = readCentre();
        window.display();
    }

    bool windowOpen() const { return window.isOpen(); }

    std::vector<std::string> log;
    bool openDuringLoad = false;
    sf::Vector2u sizeDuringLoad;
    XWindowFacts xWindow;
    sf::Color centreAfterClear = sf::Color::Transparent;

private:
    sf::Color readCentre()
    {
        sf::Texture frame;
        const sf::Vector2u size = window.getSize();
        if (!frame.create(size.x, size.y))
            return sf::Color::Transparent;
        frame.update(window);
        return frame.copyToImage().getPixel(size.x / 2, size.y / 2);
    }

    int updates = 0;
};

TEST(GameWindow, RunOpensTheWindowCallsTheHooksInOrderAndClosesIt)
{
    ProbeGame game;
    game.run(sf::VideoMode(640, 480, 32), "Quillhop probe");

    EXPECT_TRUE(game.openDuringLoad);
    EXPECT_EQ(game.sizeDuringLoad, sf::Vector2u(640, 480));
    EXPECT_EQ(game.xWindow.title, "Quillhop probe");
    // A desktop program's window: the user may resize it, down to half its first size.
    EXPECT_FALSE(game.xWindow.fixedSize);
    EXPECT_EQ(game.xWindow.minWidth, static_cast<int>(Game::smallestWidth));
    EXPECT_EQ(game.xWindow.minHeight, static_cast<int>(Game::smallestHeight));
    EXPECT_EQ(sf::Vector2i(Game::smallestWidth, Game::smallestHeight), sf::Vector2i(320, 240));
    // Centred on the screen, whatever its size, and so whole on any screen at least as large.
    EXPECT_EQ(game.xWindow.corner, sf::Vector2i((game.xWindow.screenSize.x - 640) / 2, (game.xWindow.screenSize.y - 480) / 2));

    EXPECT_EQ(game.log, (std::vector<std::string>{"loadContent", "initialize", "update", "draw", "update", "draw",
                                                  "update", "draw"}));
    EXPECT_EQ(game.centreAfterClear, sf::Color(0, 0, 0, 255));
    EXPECT_FALSE(game.windowOpen());
}

}
