#include "framework/Game.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Two halves, so that a picture kept upside down or with its channels swapped shows.
const sf::Color topColour(30, 160, 90);
const sf::Color bottomColour(200, 60, 20);

// Draws one flat colour; counts its updates and draws, says its picture
// stands still while `still` is set, and quits from the first update after
// `finished` is set.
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
        window.clear(topColour);
        sf::RectangleShape bottom(sf::Vector2f(640, 240));
        bottom.setPosition(0, 240);
        bottom.setFillColor(bottomColour);
        window.draw(bottom);
        window.display();
        ++draws;
    }
    bool pictureChanged() override { return !still; }

    std::atomic<sf::WindowHandle> handle{0};
    std::atomic<int> updates{0};
    std::atomic<int> draws{0};
    std::atomic<bool> still{false};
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

unsigned long rgbOf(sf::Color colour)
{
    return (static_cast<unsigned long>(colour.r) << 16) | (colour.g << 8) | colour.b;
}

// Pixels of the window that do not show the game's two halves.
int pixelsOtherThanTheFrame(Display* display, Window window)
{
    const int width = 640, height = 480;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
        AllPlanes, ZPixmap);
    if (!image)
        return width * height;
    int others = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            others += (XGetPixel(image, x, y) & 0xffffff) != rgbOf(y < height / 2 ? topColour : bottomColour);
    XDestroyImage(image);
    return others;
}

// A window of another program over the middle of the game's window, until
// destroyed, and the focus given to it or not.
Window coverTheGame(Display* d, Window gameWindow, bool takingTheFocus)
{
    Window child = 0;
    int left = 0, top = 0;
    XTranslateCoordinates(d, gameWindow, DefaultRootWindow(d), 0, 0, &left, &top, &child);
    const Window cover = XCreateSimpleWindow(d, DefaultRootWindow(d), left + 100, top + 140, 300, 200, 0, 0,
        WhitePixel(d, DefaultScreen(d)));
    XMapRaised(d, cover);
    XSync(d, False);
    if (takingTheFocus) {
        XSetInputFocus(d, cover, RevertToParent, CurrentTime);
        XSync(d, False);
    }
    return cover;
}

// Runs the game while another program, on a connection of its own, acts on
// it once it has run a few updates; the game then quits, given back the
// focus so that it updates and notices.
void runBeside(FlatGame& game, const std::string& title, const std::function<void(Display*, Window)>& otherProgram)
{
    std::thread other([&] {
        const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        if (display && waitFor([&] { return game.updates >= 5; }))
            otherProgram(display.get(), game.handle);
        game.finished = true;
        if (display) {
            XSetInputFocus(display.get(), game.handle, RevertToParent, CurrentTime);
            XSync(display.get(), False);
        }
    });
    game.run(sf::VideoMode(640, 480, 32), title);
    other.join();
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
    runBeside(game, "Quillhop kept frame", [&](Display* d, Window gameWindow) {
        sawItWhole = pixelsOtherThanTheFrame(d, gameWindow) == 0;
        const Window cover = coverTheGame(d, gameWindow, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int updatesBefore = game.updates;
        XDestroyWindow(d, cover);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        updatesWhileCovered = game.updates - updatesBefore;
        smearedPixels = pixelsOtherThanTheFrame(d, gameWindow);
    });

    ASSERT_TRUE(sawItWhole) << "the game's frame never showed";
    EXPECT_EQ(updatesWhileCovered, 0);
    EXPECT_EQ(smearedPixels, 0);
}

// The same while the game is focused and says its picture stands still: it
// draws nothing, and the window shows its last frame wherever it is uncovered.
TEST(GameWindow, StillItDrawsNothingAndKeepsShowingItsLastFrameWhenUncovered)
{
    FlatGame game;
    int drawsWhileStill = -1;
    int updatesWhileStill = -1;
    int smearedPixels = -1;
    bool drawsAgain = false;
    runBeside(game, "Quillhop still picture", [&](Display* d, Window gameWindow) {
        game.still = true;
        const int updatesBefore = game.updates;
        // The loop may already be past the question for this frame.
        waitFor([&] { return game.updates >= updatesBefore + 2; });
        const int drawsBefore = game.draws;
        const int stillUpdatesBefore = game.updates;
        // Covers the game without taking its focus, then goes away again.
        const Window cover = coverTheGame(d, gameWindow, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        XDestroyWindow(d, cover);
        XSync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        drawsWhileStill = game.draws - drawsBefore;
        updatesWhileStill = game.updates - stillUpdatesBefore;
        smearedPixels = pixelsOtherThanTheFrame(d, gameWindow);

        game.still = false;
        const int drawsThen = game.draws;
        drawsAgain = waitFor([&] { return game.draws >= drawsThen + 2; });
    });

    EXPECT_EQ(drawsWhileStill, 0);
    EXPECT_GT(updatesWhileStill, 10) << "the game goes on updating";
    EXPECT_EQ(smearedPixels, 0);
    EXPECT_TRUE(drawsAgain) << "a change draws again";
}

}
