/*
 * Keeps the window's place over a zoomed level as a whole-pixel offset, and turns it into an SFML
 * view or a world point. The offset counts zoomed pixels, so a world point is (scroll + window
 * pixel) / zoom, and a change of zoom has to work the offset out again. Panning, zooming, fitting
 * and centring end in moveTo, which stops the following; follow, shiftWithLevel and the two size
 * setters leave that state alone. Each new offset passes through clamped, which depends on the
 * level size, window size and zoom of that moment.
 */
#include "game/Camera.h"

#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr int zoomCount = static_cast<int>(std::size(Camera::zooms));
// The place of 1.0 in Camera::zooms. The header starts zoomIndex at the same number, so a change
// to the order of the list has to reach both.
constexpr int defaultZoomIndex = 1;

// A window pixel from an arithmetic result, kept far inside the int range
// (a level is at most 4096 cells of 32 pixels, times the largest zoom).
int wholePixel(double value)
{
    // About 16.7 million, while the largest level at zoom 2 is 262144 pixels wide; two such values
    // can be added without leaving int. NaN is caught first, as clamp would let it through to the
    // cast.
    constexpr double limit = 1 << 24;
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -limit, limit));
}
}

Camera::Camera(sf::Vector2i windowSize)
    : windowSize(windowSize)
{
}

void Camera::setLevelSize(sf::Vector2i pixels)
{
    levelSize = pixels;
    scrollPixels = clamped(scrollPixels);
}

void Camera::setWindowSize(sf::Vector2i pixels)
{
    if (pixels == windowSize)
        return;
    windowSize = pixels;
    scrollPixels = clamped(scrollPixels);
}

bool Camera::inUse() const
{
    // resumeFollowing does not clear moved, so after the first pan or zoom the view stays in use
    // even when the player is followed again.
    return moved || levelSize.x > windowSize.x || levelSize.y > windowSize.y;
}

void Camera::follow(sf::Vector2f playerCentre)
{
    if (!following)
        return;
    // The dead zone: the middle third of the window along each axis.
    const auto axis = [this](float centre, int scroll, int window) {
        // In a 640 pixel window the zone runs from 213 to 427. At zoom 1 and scroll 0, a player at
        // 500 gives a scroll of 73, which puts him right on the 427 edge. Rounding down at the low
        // edge and up at the high one keeps him inside the zone; within it the scroll stays as it
        // is.
        const double onWindow = static_cast<double>(centre) * zoom() - scroll;
        const int low = window / 3;
        const int high = window - window / 3;
        if (onWindow < low)
            return wholePixel(std::floor(static_cast<double>(centre) * zoom() - low));
        if (onWindow > high)
            return wholePixel(std::ceil(static_cast<double>(centre) * zoom() - high));
        return scroll;
    };
    scrollPixels = clamped(sf::Vector2i(
        axis(playerCentre.x, scrollPixels.x, windowSize.x), axis(playerCentre.y, scrollPixels.y, windowSize.y)));
}

void Camera::resumeFollowing()
{
    following = true;
}

void Camera::panBy(sf::Vector2i windowPixels)
{
    // In double, so no pan, however far, overflows the sum.
    moveTo(sf::Vector2i(wholePixel(static_cast<double>(scrollPixels.x) + windowPixels.x),
        wholePixel(static_cast<double>(scrollPixels.y) + windowPixels.y)));
}

void Camera::shiftWithLevel(sf::Vector2i worldPixels)
{
    const auto axis = [this](int scroll, int world) {
        return wholePixel(static_cast<double>(scroll) + static_cast<double>(world) * zoom());
    };
    const sf::Vector2i before = scrollPixels;
    // Set directly and not through moveTo, which would stop the following. A column of 32 pixels
    // added at zoom 1/2 asks for 16. A drag in progress has its start moved by what the clamp
    // really allowed, so the next mouse move does not jump.
    scrollPixels = clamped(sf::Vector2i(axis(scrollPixels.x, worldPixels.x), axis(scrollPixels.y, worldPixels.y)));
    if (drag)
        drag->startScroll += scrollPixels - before;
}

void Camera::zoomAt(sf::Vector2i cursor, int notches)
{
    // The list runs from closest to farthest, so zooming in lowers the index: one notch from 1
    // leads to 0, zoom 2. The inner clamp keeps an extreme notch count from overflowing the
    // subtraction.
    const int index = std::clamp(zoomIndex - std::clamp(notches, -zoomCount, zoomCount), 0, zoomCount - 1);
    if (index == zoomIndex)
        return;
    const double oldZoom = zoom();
    zoomIndex = index;
    const auto axis = [&](int scroll, int at) {
        // oldZoom was taken before zoomIndex changed; zoom() below is already the new one. From
        // zoom 1 to 2 with scroll 100 and cursor 200, the world point is 300 and the new scroll
        // 400. Adding 0.5 before floor rounds to the nearest pixel, for negative values too.
        const double world = (static_cast<double>(scroll) + at) / oldZoom;
        return wholePixel(std::floor(world * zoom() - at + 0.5));
    };
    moveTo(sf::Vector2i(axis(scrollPixels.x, cursor.x), axis(scrollPixels.y, cursor.y)));
    // A drag going on carries on from here, at the new zoom.
    if (drag)
        drag = Drag{cursor, scrollPixels};
}

void Camera::fitLevel()
{
    // The smallest zoom stands if none fits. The search runs from the closest, so the first hit is
    // the largest: a level of 2048 x 1024 in a 640 x 480 window gets 1/4.
    int index = zoomCount - 1;
    for (int candidate = 0; candidate < zoomCount; ++candidate) {
        const double z = zooms[candidate];
        if (static_cast<double>(levelSize.x) * z <= windowSize.x && static_cast<double>(levelSize.y) * z <= windowSize.y) {
            index = candidate;
            break;
        }
    }
    zoomIndex = index;
    // The drag's start was measured in pixels of the old zoom and means nothing at the new one.
    drag.reset();
    // Where the level fits, the clamp puts it in its place whatever is asked.
    moveTo(scrollPixels);
}

void Camera::centreOn(sf::Vector2f centre)
{
    const double z = zoom();
    moveTo(sf::Vector2i(wholePixel(std::floor(static_cast<double>(centre.x) * z - windowSize.x / 2.0)),
        wholePixel(std::floor(static_cast<double>(centre.y) * z - windowSize.y / 2.0))));
}

void Camera::handleEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button == sf::Mouse::Middle)
            drag = Drag{sf::Vector2i(event.mouseButton.x, event.mouseButton.y), scrollPixels};
        break;
    case sf::Event::MouseButtonReleased:
        if (event.mouseButton.button == sf::Mouse::Middle)
            drag.reset();
        break;
    case sf::Event::MouseMoved:
        if (drag) {
            const sf::Vector2i cursor(event.mouseMove.x, event.mouseMove.y);
            // While pointer and scroll are both where the drag began, moveTo is not called, so a
            // mere click of the button does not stop the following. The scroll is worked out from
            // the drag's start and not step by step: pressed at 300 with scroll 100, a pointer at
            // 250 gives 150.
            if (cursor != drag->startCursor || scrollPixels != drag->startScroll)
                moveTo(drag->startScroll + drag->startCursor - cursor);
        }
        break;
    case sf::Event::MouseWheelScrolled:
        // Only the sign of delta counts, so one event is one zoom step, however large or small its
        // delta.
        if (event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel && event.mouseWheelScroll.delta != 0) {
            zoomAt(sf::Vector2i(event.mouseWheelScroll.x, event.mouseWheelScroll.y),
                event.mouseWheelScroll.delta > 0 ? 1 : -1);
        }
        break;
    default:
        break;
    }
}

float Camera::zoom() const
{
    return zooms[zoomIndex];
}

sf::Vector2i Camera::scroll() const
{
    return scrollPixels;
}

sf::Vector2i Camera::windowPixels() const
{
    return windowSize;
}

sf::View Camera::view(const sf::FloatRect& viewport) const
{
    const float z = zoom();
    sf::View shown(sf::FloatRect(static_cast<float>(scrollPixels.x) / z, static_cast<float>(scrollPixels.y) / z,
        static_cast<float>(windowSize.x) / z, static_cast<float>(windowSize.y) / z));
    shown.setViewport(viewport);
    return shown;
}

sf::Vector2f Camera::worldPoint(sf::Vector2i windowPixel) const
{
    // In double, so a cursor far off the window cannot overflow the sum; at
    // the defaults this is the pixel itself.
    const double z = zoom();
    return sf::Vector2f(static_cast<float>((static_cast<double>(scrollPixels.x) + windowPixel.x) / z),
        static_cast<float>((static_cast<double>(scrollPixels.y) + windowPixel.y) / z));
}

bool Camera::inWindow(sf::Vector2i windowPixel) const
{
    return windowPixel.x >= 0 && windowPixel.x < windowSize.x && windowPixel.y >= 0 && windowPixel.y < windowSize.y;
}

void Camera::moveTo(sf::Vector2i newScroll)
{
    following = false;
    moved = true;
    scrollPixels = clamped(newScroll);
}

sf::Vector2i Camera::clamped(sf::Vector2i wanted) const
{
    return sf::Vector2i(
        clampedAxis(wanted.x, levelSize.x, windowSize.x), clampedAxis(wanted.y, levelSize.y, windowSize.y));
}

int Camera::clampedAxis(int wanted, int levelPixels, int windowPixels) const
{
    const int scaledLevel = wholePixel(static_cast<double>(levelPixels) * zoom());
    // This test also keeps the upper bound from going below the lower, which std::clamp requires.
    // A level 1000 pixels long in a window of 640 scrolls from 0 to 360.
    if (scaledLevel >= windowPixels)
        return std::clamp(wanted, 0, scaledLevel - windowPixels);
    // Along an axis where the level fits, zoom 1 keeps it at the window's
    // top-left, where the default view has it; other zooms centre it.
    if (zoomIndex == defaultZoomIndex)
        return 0;
    // A negative scroll pushes the level inward: 200 scaled pixels in a window of 640 give -220, a
    // border of 220 on both sides.
    return -((windowPixels - scaledLevel) / 2);
}
