#include "framework/Game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const sf::Color frameColour(30, 160, 90);

// Draws one flat colour; counts its updates and quits from the first update
// after `finished` is set.
class FlatGame : public Game {
public:
    void loadContent() override
    {
        Game::loadContent();
        handle = window.getSystemHandle();
    }
    void update() override
    {
        Game::update();
        if (finished)
            quit();
        ++updates;
    }
    void draw() override
    {
        Game::draw();
        window.clear(frameColour);
        window.display();
    }

    std::atomic<sf::WindowHandle> handle{0};
    std::atomic<int> updates{0};
    std::atomic<bool> finished{false};
};

bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Pixels of the window's rectangle that do not show the colour.
int pixelsOtherThan(Display* display, Window window, int width, int height, sf::Color colour)
{
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
        AllPlanes, ZPixmap);
    if (!image)
        return width * height;
    const unsigned long expected = (static_cast<unsigned long>(colour.r) << 16) | (colour.g << 8) | colour.b;
    int others = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            others += (XGetPixel(image, x, y) & 0xffffff) != expected;
    XDestroyImage(image);
    return others;
}

// What another program does to the unfocused game on a bare X server: it takes
// the focus, and a window of its own covers the game and goes away again. X
// keeps no copy of what was covered; the game must show its frame again.
TEST(GameWindow, UnfocusedItKeepsShowingItsLastFrameWhenUncovered)
{
    FlatGame game;
    bool sawItWhole = false;
    int updatesWhileCovered = -1;
    int smearedPixels = -1;
    std::thread otherProgram([&] {
        const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        if (!display || !waitFor([&] { return game.updates >= 5; })) {
            game.finished = true;
            return;
        }
        Display* d = display.get();
        const Window gameWindow = game.handle;
        sawItWhole = pixelsOtherThan(d, gameWindow, 640, 480, frameColour) == 0;
        Window child = 0;
        int left = 0, top = 0;
        XTranslateCoordinates(d, gameWindow, DefaultRootWindow(d), 0, 0, &left, &top, &child);

        const Window cover = XCreateSimpleWindow(d, DefaultRootWindow(d), left + 100, top + 100, 300, 200, 0, 0,
            WhitePixel(d, DefaultScreen(d)));
        XMapRaised(d, cover);
        XSync(d, False);
        XSetInputFocus(d, cover, RevertToParent, CurrentTime);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int updatesBefore = game.updates;
        XDestroyWindow(d, cover);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        updatesWhileCovered = game.updates - updatesBefore;
        smearedPixels = pixelsOtherThan(d, gameWindow, 640, 480, frameColour);

        game.finished = true;
        XSetInputFocus(d, gameWindow, RevertToParent, CurrentTime);
        XSync(d, False);
    });
    game.run(sf::VideoMode(640, 480, 32), "Quillhop kept frame");
    otherProgram.join();

    ASSERT_TRUE(sawItWhole) << "the game's frame never showed";
    EXPECT_EQ(updatesWhileCovered, 0);
    EXPECT_EQ(smearedPixels, 0);
}

}
