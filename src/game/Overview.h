#pragma once

#include "game/Camera.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

// The overview of the whole level: its picture in the bottom-right corner of
// the level's part of the window, over the level, with a frame round the part
// the view shows; a click on it moves the view there. Every cell is as many
// window pixels as the next (a power of two of them, or a power of two of
// cells a pixel for a level of more cells than the overview has room for).
class Overview {
public:
    // Room between the overview and the level view's edges; the status line's strip is left free below it.
    static constexpr int margin = 8;
    static constexpr int statusRoom = 40;
    // The most it takes of the level's part of the window, each way: a third, and no more than this.
    static constexpr int largestWidth = 240;
    static constexpr int largestHeight = 180;
    static constexpr int largestPixelsPerCell = 8;

    // Where the overview of a level of `cells` goes in the level's part of the window.
    static Overview in(const sf::IntRect& levelArea, sf::Vector2i cells);

    // The window pixels it covers.
    const sf::IntRect& area() const { return where; }
    bool contains(sf::Vector2i windowPixel) const { return where.contains(windowPixel); }
    // The picture it is drawn from has a pixel for this many cells each way,
    // and shows each of them as `magnification` window pixels each way.
    int cellsPerPixel() const { return shrink; }
    int magnification() const { return magnify; }

    // The level's world point (its pixels at zoom 1) under a window pixel of
    // the overview; a pixel beyond it gives the nearest point of the level.
    sf::Vector2f worldPoint(sf::Vector2i windowPixel) const;
    // The window rectangle of the part of the level the camera shows, in the overview.
    sf::FloatRect viewFrame(const Camera& camera) const;

    void draw(sf::RenderTarget& target, const sf::Texture& picture, const Camera& camera) const;

private:
    sf::IntRect where;
    sf::Vector2i cells;
    int shrink = 1;
    int magnify = 1;
};
