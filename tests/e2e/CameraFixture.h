#pragma once

// What the camera's end-to-end checks share: a level three windows wide, the
// game started on it, and the view's scroll read from the pixels: the floor's
// pictures differ from column to column, so the band they make shows how far
// it has scrolled.

#include "e2e/GameFixture.h"

#include <SFML/System/Vector2.hpp>

#include <optional>

namespace e2e {

constexpr int wideColumns = 60;
constexpr int wideRows = rows; // as tall as the window: only x scrolls at zoom 1
constexpr int floorRow = 10;
constexpr int windowWidth = columns * cellSize;
constexpr int windowHeight = rows * cellSize;
constexpr int widestScroll = wideColumns * cellSize - windowWidth;

// The band of the floor and the row below it in the window: the floor's
// pictures repeat every 30 columns, and the row below tells the level's two
// halves apart, so the band fits the level at one scroll only.
const sf::IntRect floorBand(0, floorRow * cellSize, windowWidth, 2 * cellSize);

// The dead zone holds the player's centre in the middle third of the window;
// a pixel either way for the picture's rounding.
constexpr int deadZoneLeft = windowWidth / 3 - 1;
constexpr int deadZoneRight = windowWidth - windowWidth / 3 + 1;

// 60 x 15 cells: the floor along row 10 and dirt below it, the rest sky.
Level makeWideLevel();

inline int centreOf(const sf::IntRect& box)
{
    return box.left + box.width / 2;
}

// The cell (x, y) of a level drawn at `zoom` with its top-left corner at
// `origin` shows its picture's colour inside, away from the notch in its
// top-left corner; an empty cell shows the sky.
bool cellShowsAtZoom(const sf::Image& shot, const Level& level, int x, int y, sf::Vector2i origin, int shrink);

// Every cell of the level whose area shows in the window below the top row
// (the sliding tile's) and above the status line, and that the player does
// not cover, shows at `zoom`.
bool levelShowsAtZoom(const sf::Image& shot, const Level& level, sf::Vector2i origin, int shrink, int& checked);

// The game on a level of the check's choosing, and the ways to move and read its view.
class CameraFixture : public GameFixture {
protected:
    // Starts the game on `chosen`, with the picture of the whole level that
    // the view's scroll is read against.
    void startOn(const Level& chosen);

    // How far the view has scrolled to the right, read from the floor's band.
    std::optional<int> scrollOf(const sf::Image& shot) const;

    // Captures the window until the view shows the level scrolled by `scroll`.
    void waitForScroll(int scroll);

    // Waits until the floor and the player stay put for five updates: two
    // captures alone may show one frame twice on a busy machine.
    void waitUntilStill();

    // Holds Right until the view has scrolled by at least `distance`, every
    // capture on the way showing the player, inside the dead zone once the
    // view moves; then lets go and waits for everything to stop. Returns the
    // scroll at rest in `scroll`.
    void runRightUntilScrolled(int distance, int& scroll);

    // A press of the left button at a window pixel, answered by the painted cell's line.
    void paintAt(int x, int y, int cellX, int cellY);

    // Drags with the middle button from one window pixel to another, the
    // pointer moving in steps as a hand would.
    void middleDrag(sf::Vector2i from, sf::Vector2i to);

    // One update of the player in step mode: U seen down by an update, then
    // up by a later one. The game reads the key as it is at the update, and
    // the frame a capture shows may have been updated before the key went
    // down, so only the second update seen is sure to have read it.
    void stepOnce();

    // Control+S, answered by the saved line.
    void saveLevel();

    sf::Image world;
};

// The suite the camera's checks have always been named by, in every file of them.
using CameraEndToEndTest = CameraFixture;

}
