// The bar of work beside the game is drawn in the window's own pixels: in a
// window grown past its first size it keeps its height and its place under
// the top edge, half the window wide, rather than stretched with the view
// the window was made with.

#include "game/ProgressBar.h"
#include "support/PixelChecks.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class ProgressBarTest : public DisplayFixture {};

TEST_F(ProgressBarTest, AGrownWindowShowsItInItsOwnPixels)
{
    sf::RenderWindow window(sf::VideoMode(640, 480), "progress", sf::Style::Default);
    // Shown once at its first size, as the game's window is, before it grows.
    window.clear(sf::Color::Black);
    window.display();
    window.setSize({1280, 720});
    // The X server takes the new size in its own time; its event says it has.
    for (int wait = 0; wait < 200 && window.getSize() != sf::Vector2u(1280, 720); ++wait) {
        for (sf::Event event; window.pollEvent(event);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(window.getSize(), sf::Vector2u(1280, 720));
    const sf::Color yellow(255, 214, 92);
    window.clear(sf::Color::Black);
    ProgressBar::draw(window, 1);
    const sf::Image shown = windowContents(window);
    // Half of 1280 from 320, the frame's border of 2 round the fill, 40 to 52 from the top.
    const int middle = ProgressBar::top + ProgressBar::height / 2;
    EXPECT_TRUE(pixelIs(shown, 323, middle, yellow));
    EXPECT_TRUE(pixelIs(shown, 957, middle, yellow));
    EXPECT_FALSE(pixelIs(shown, 640, ProgressBar::top + ProgressBar::height + 2, yellow)) << "taller than its height";
    EXPECT_FALSE(pixelIs(shown, 640, ProgressBar::top - 2, yellow));
}

} // namespace
