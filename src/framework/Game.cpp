#include "framework/Game.h"

#include "framework/StopSignals.h"
#include "framework/WindowAnchor.h"
#include "framework/WindowBackdrop.h"
#include "framework/WindowPlacement.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/System/String.hpp>
#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <limits>
#include <locale>

namespace {

// The window's own event queue and the system's monotonic clock.
class WindowPlatform final : public LoopPlatform {
public:
    explicit WindowPlatform(sf::RenderWindow& window) : window(window) {}

    bool pollEvent(sf::Event& event) override { return window.pollEvent(event); }
    sf::Time now() override { return clock.getElapsedTime(); }
    void sleep(sf::Time duration) override { sf::sleep(duration); }

    // Read from the back buffer, which still holds the frame a copying swap
    // presented (Mesa's, and X drivers' without a compositor): the front one
    // may already be covered by the window that took the focus. The X server
    // then repaints from it by itself, so an unfocused game costs no drawing.
    void keepFrame() override
    {
        const sf::Vector2u size = window.getSize();
        if (kept.getSize() != size && !kept.create(size.x, size.y))
            return;
        kept.update(window);
        backdrop.show(window.getSystemHandle(), kept.copyToImage());
    }

    void releaseFrame() override { backdrop.clear(); }

private:
    sf::RenderWindow& window;
    sf::Clock clock;
    sf::Texture kept;
    WindowBackdrop backdrop;
};

// How early the long sleep of the pacing wait ends, so that a late wake-up
// does not carry the iteration into the next whole millisecond; the rest of
// the wait is done in short sleeps measured against the clock.
const sf::Time wakeMargin = sf::milliseconds(1);

// Waits until at least framePeriodMs whole milliseconds have passed since
// `start`. The wait sleeps instead of spinning so the game does not keep a
// core busy between frames. After a frame that presented nothing it sleeps
// the rest in one go: a wake-up late by a millisecond then costs no picture,
// and every wake-up saved is most of what such a frame costs.
void waitForFrameEnd(LoopPlatform& platform, sf::Time start, bool presented)
{
    const sf::Time period = sf::milliseconds(Game::framePeriodMs);
    const sf::Time margin = presented ? wakeMargin : sf::Time::Zero;
    for (;;) {
        const sf::Time elapsed = platform.now() - start;
        if (elapsed.asMilliseconds() >= Game::framePeriodMs)
            return;
        const sf::Time remaining = period - elapsed;
        platform.sleep(remaining > margin ? remaining - margin : remaining);
    }
}

}

void Game::quit()
{
    quitting = true;
}

void Game::loadContent()
{
}

void Game::initialize()
{
}

void Game::handleEvent(sf::Event event)
{
    if (event.type == sf::Event::Closed)
        quit();
}

void Game::update()
{
}

void Game::draw()
{
    window.clear(sf::Color(0, 0, 0, 255));
}

bool Game::pictureChanged()
{
    return true;
}

void Game::run(sf::VideoMode mode, std::string title)
{
    sf::ContextSettings settings;
    settings.depthBits = 0;
    settings.stencilBits = 0;
    settings.majorVersion = 2;
    settings.minorVersion = 0;
    settings.antialiasingLevel = 8;
    window.create(mode, sf::String(title, std::locale()), sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close,
        settings);
    restored = window.getSize();
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    // The centred position is meant for the picture, not for a frame around it.
    WindowAnchor::anchorInside(window.getSystemHandle());
    desktop.setMinimumSize(window.getSystemHandle(), sf::Vector2u(smallestWidth, smallestHeight));
    window.setPosition(WindowPlacement::centred(sf::Vector2u(screen.width, screen.height), window.getSize()));

    loadContent();
    initialize();

    WindowPlatform platform(window);
    runLoop(platform);

    // A frame kept as the window's background (the game unfocused, or its
    // picture standing still) goes before the window: X refuses a change to
    // a window that is gone, and its refusal ends the program.
    platform.releaseFrame();
    window.close();
}

bool Game::isQuitting() const
{
    return quitting;
}

void Game::toggleFullScreen()
{
    if (window.isOpen())
        desktop.toggleFullScreen(window.getSystemHandle());
}

void Game::maximizeWindow()
{
    if (window.isOpen())
        desktop.maximize(window.getSystemHandle());
}

bool Game::isMaximized()
{
    return window.isOpen() && desktop.isMaximized(window.getSystemHandle());
}

bool Game::isFullScreen()
{
    return window.isOpen() && desktop.isFullScreen(window.getSystemHandle());
}

void Game::noteResize(sf::Vector2u size)
{
    if (isMaximized() || isFullScreen())
        return;
    restored = size;
}

void Game::runLoop(LoopPlatform& platform)
{
    sf::Time pacingStart = platform.now();
    quitting = false;
    fps = 0;
    sf::Time rateStart = platform.now();
    focused = true;
    // The window shows the kept frame: unfocused, or while the picture stands still.
    bool frameKept = false;
    // Nothing is presented yet, or the kept frame was let go: the next frame is drawn whatever the game says.
    bool mustDraw = true;

    while (!isQuitting()) {
        // The figure covers the whole previous iteration, wait included.
        const sf::Time iterationStart = platform.now();
        const sf::Int32 wholeMs = (iterationStart - rateStart).asMilliseconds();
        // Under a millisecond (normally the first iteration) reads as infinity.
        fps = wholeMs == 0 ? std::numeric_limits<float>::infinity()
                           : static_cast<float>(1000.0 / wholeMs);
        rateStart = iterationStart;

        sf::Event event;
        while (platform.pollEvent(event)) {
            if (event.type == sf::Event::GainedFocus) {
                if (!focused) {
                    platform.releaseFrame();
                    frameKept = false;
                    mustDraw = true;
                }
                focused = true;
            } else if (event.type == sf::Event::LostFocus) {
                // A frame kept while the picture stood still is the last one presented already.
                if (focused && !frameKept) {
                    platform.keepFrame();
                    frameKept = true;
                }
                focused = false;
            }
            if (event.type == sf::Event::Resized)
                noteResize(sf::Vector2u(event.size.width, event.size.height));
            if (focused)
                handleEvent(event);
        }
        // A signal asking the program to end is a close request the window
        // never got: it is heard focused or not.
        if (StopSignals::received() != 0 && !quitting)
            quit();

        bool presented = false;
        if (focused) {
            update();
            if (pictureChanged() || mustDraw) {
                if (frameKept) {
                    platform.releaseFrame();
                    frameKept = false;
                }
                draw();
                mustDraw = false;
                presented = true;
            } else if (!frameKept && pictureStaysStill()) {
                // The same picture again would cost the renderer a whole frame for nothing.
                platform.keepFrame();
                frameKept = true;
            }
        }

        waitForFrameEnd(platform, pacingStart, presented);
        pacingStart = platform.now();
    }
}
