#pragma once

#include "game/WindowSize.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include <optional>

// Which part of the level the window shows. It follows the player through a
// dead zone in the middle of the window, lets the editor pan (a middle-button
// drag, or panBy) and zoom (the wheel, around the cursor), and never shows
// anything outside the level's rectangle. Its position is kept in whole
// window pixels at the current zoom, so tiles stay sharp.
class Camera {
public:
    // The zooms the wheel steps through, closest first; 1 is the default.
    // Below 1/4 a cell is a few pixels or less: far enough for the largest
    // level (4096 x 4096 cells) to fit the smallest window.
    static constexpr float zooms[] = {2.0f, 1.0f, 0.5f, 0.25f, 1.0f / 8, 1.0f / 16, 1.0f / 32, 1.0f / 64, 1.0f / 128,
        1.0f / 256, 1.0f / 512, 1.0f / 1024};

    explicit Camera(sf::Vector2i windowSize = sf::Vector2i(WindowSize::width, WindowSize::height));

    // The level's size in world pixels; the view is moved back inside it.
    void setLevelSize(sf::Vector2i pixels);
    // The window's (the level's part of it) size in pixels: a larger one
    // shows more of the level at the same zoom. The view keeps its top-left
    // corner where the level allows.
    void setWindowSize(sf::Vector2i pixels);

    // Whether the world is to be drawn through view(): for a level larger
    // than the window, or once the user has panned or zoomed. Otherwise the
    // window's default view shows it, window pixels being world pixels.
    bool inUse() const;
    // Whether the user has panned or zoomed since the start.
    bool hasMoved() const { return moved; }

    // Keeps `playerCentre` (world pixels) inside the dead zone, unless the
    // user has panned or zoomed since following last resumed.
    void follow(sf::Vector2f playerCentre);
    void resumeFollowing();

    // Moves what the window shows by `windowPixels`: positive x shows more
    // of the level's right, positive y more of its bottom. Stops following.
    void panBy(sf::Vector2i windowPixels);

    // The level's cells moved by `worldPixels` under the view (a column added
    // at the left): the view moves with them, as if nothing had happened.
    void shiftWithLevel(sf::Vector2i worldPixels);

    // Steps the zoom by `notches` (positive zooms in), keeping the world
    // point under `cursor` (window pixels) where it is. Stops following.
    void zoomAt(sf::Vector2i cursor, int notches);

    // The largest zoom at which the whole level fits the window, the level
    // in the window's middle (at zoom 1, as a level that fits is shown, at
    // its top-left corner). Stops following.
    void fitLevel();
    // Moves the view so that the world point `centre` is in the window's
    // middle, as far as the level allows. Stops following.
    void centreOn(sf::Vector2f centre);

    // A middle-button drag pans, the picture following the pointer as if
    // grabbed; the wheel zooms around the pointer. Other events are ignored.
    void handleEvent(const sf::Event& event);

    float zoom() const;

    // The scaled world's pixel at the window's top-left corner.
    sf::Vector2i scroll() const;
    sf::Vector2i windowPixels() const;
    // Through `viewport`: the part of the window the level is drawn in (the
    // whole window but for a palette docked beside it).
    sf::View view(const sf::FloatRect& viewport = sf::FloatRect(0, 0, 1, 1)) const;

    // The world point under a window pixel, as view() maps it.
    sf::Vector2f worldPoint(sf::Vector2i windowPixel) const;
    bool inWindow(sf::Vector2i windowPixel) const;

private:
    struct Drag {
        sf::Vector2i startCursor;
        sf::Vector2i startScroll;
    };

    void moveTo(sf::Vector2i newScroll);
    sf::Vector2i clamped(sf::Vector2i wanted) const;
    int clampedAxis(int wanted, int levelPixels, int windowPixels) const;

    sf::Vector2i windowSize;
    sf::Vector2i levelSize;
    sf::Vector2i scrollPixels;
    int zoomIndex = 1;
    bool following = true;
    bool moved = false; // panned or zoomed at least once
    std::optional<Drag> drag;
};
