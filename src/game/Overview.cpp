/*
 * Works out the scale and corner rectangle of a small map of the level, converts between its
 * pixels and world points, and draws it with the visible part framed. `in` settles the scale and
 * rectangle once, and the other methods read those stored values, so a click lands on what the
 * picture shows. The texture given to `draw` must be shrunk by the same `cellsPerPixel`, because
 * the sprite is scaled by `magnify` alone.
 */
#include "game/Overview.h"

#include "framework/PixelView.h"
#include "level/Level.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>

namespace {
const sf::Color frameColor(20, 16, 28, 255);
const sf::Color viewColor(255, 210, 70);
constexpr float frameThickness = 2;

int ceilDiv(int a, int b)
{
    // Rounds up, for positive values, so a last partial block of cells still gets a pixel: 300
    // cells at 8 a pixel give 307 / 8 = 38.
    return (a + b - 1) / b;
}
}

Overview Overview::in(const sf::IntRect& levelArea, sf::Vector2i levelCells)
{
    Overview overview;
    overview.cells = sf::Vector2i(std::max(levelCells.x, 1), std::max(levelCells.y, 1));
    // Room of at least 1 lets the shrinking loop below end even in a tiny window, since a
    // rounded-up size comes down to 1 and no further.
    const int roomX = std::max(std::min(largestWidth, levelArea.width / 3), 1);
    const int roomY = std::max(std::min(largestHeight, levelArea.height / 3), 1);
    // As many pixels a cell as fit, up to the largest; then as few cells a pixel as fit.
    while (overview.magnify < largestPixelsPerCell && overview.cells.x * overview.magnify * 2 <= roomX
        && overview.cells.y * overview.magnify * 2 <= roomY)
        overview.magnify *= 2;
    // Runs only for a level too large at one pixel a cell, so `magnify` is still 1 here. With room
    // for 240 x 180, a level of 1000 x 300 cells is halved to 500, 250 and then 125 across, ending
    // at `shrink` 8 and 125 x 38 pixels.
    while (ceilDiv(overview.cells.x, overview.shrink) > roomX || ceilDiv(overview.cells.y, overview.shrink) > roomY)
        overview.shrink *= 2;
    const sf::Vector2i size(ceilDiv(overview.cells.x, overview.shrink) * overview.magnify,
        ceilDiv(overview.cells.y, overview.shrink) * overview.magnify);
    overview.where = sf::IntRect(levelArea.left + levelArea.width - margin - size.x,
        levelArea.top + levelArea.height - statusRoom - size.y, size.x, size.y);
    return overview;
}

sf::Vector2f Overview::worldPoint(sf::Vector2i windowPixel) const
{
    // The middle of the window pixel, in cells, as the picture shows them.
    const auto axis = [this](int pixel, int left, int count) {
        // The middle of a last, partial pixel can lie past the level: of 1001 cells at 8 a pixel,
        // pixel 125 gives 125.5 * 8 = 1004, which the clamp brings back to 1001.
        const double cell = (pixel - left + 0.5) * shrink / magnify;
        return static_cast<float>(std::clamp(cell, 0.0, static_cast<double>(count)) * Level::tileSize);
    };
    return sf::Vector2f(axis(windowPixel.x, where.left, cells.x), axis(windowPixel.y, where.top, cells.y));
}

sf::FloatRect Overview::viewFrame(const Camera& camera) const
{
    const double z = camera.zoom();
    const double scale = static_cast<double>(magnify) / shrink / Level::tileSize; // window pixels a world pixel
    const auto axis = [&](int scroll, int window, int left, int size) {
        // Scroll is in window pixels at the camera's zoom, so dividing by the zoom gives world
        // pixels: scroll 640 in a window of 800 at zoom 2 spans 320 to 720. Both ends are then
        // held to the overview's edges.
        const double from = std::max(scroll / z * scale, 0.0);
        const double to = std::min((scroll + window) / z * scale, static_cast<double>(size));
        return std::pair<float, float>(static_cast<float>(left + from), static_cast<float>(std::max(to - from, 0.0)));
    };
    const auto [left, width] = axis(camera.scroll().x, camera.windowPixels().x, where.left, where.width);
    const auto [top, height] = axis(camera.scroll().y, camera.windowPixels().y, where.top, where.height);
    return sf::FloatRect(left, top, width, height);
}

void Overview::draw(sf::RenderTarget& target, const sf::Texture& picture, const Camera& camera) const
{
    const sf::View previous = target.getView();
    target.setView(PixelView::of(target));
    sf::RectangleShape frame(sf::Vector2f(static_cast<float>(where.width), static_cast<float>(where.height)));
    frame.setPosition(static_cast<float>(where.left), static_cast<float>(where.top));
    frame.setFillColor(sf::Color::Transparent);
    frame.setOutlineColor(frameColor);
    frame.setOutlineThickness(frameThickness);
    target.draw(frame);

    sf::Sprite level(picture);
    level.setPosition(static_cast<float>(where.left), static_cast<float>(where.top));
    level.setScale(static_cast<float>(magnify), static_cast<float>(magnify));
    target.draw(level);

    // Inside the overview, so a view that shows the whole level frames it at its edges.
    const sf::FloatRect shown = viewFrame(camera);
    // The outline grows outward by 1, so insetting the rectangle by 1 on each side puts the outer
    // edge exactly on `shown`. The minimum of 1 keeps the frame visible when the view covers
    // hardly a pixel.
    sf::RectangleShape view(sf::Vector2f(std::max(shown.width - 2, 1.0f), std::max(shown.height - 2, 1.0f)));
    view.setPosition(shown.left + 1, shown.top + 1);
    view.setFillColor(sf::Color::Transparent);
    view.setOutlineColor(viewColor);
    view.setOutlineThickness(1);
    target.draw(view);
    target.setView(previous);
}
