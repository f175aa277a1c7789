#include "game/LevelPicture.h"

#include "framework/PixelView.h"
#include "game/CellSpan.h"
#include "game/TileRenderer.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// The zooms below 1 are 1/2 and 1/4: a tileset pixel for every 2 or 4.
int shrinkFactor(float zoom)
{
    // Rounded, so that a quotient a hair under 4 doesn't get cut to 3.
    return static_cast<int>(std::lround(1.0 / static_cast<double>(zoom)));
}

sf::FloatRect pixelRect(sf::Vector2i origin, sf::Vector2i size)
{
    return sf::FloatRect(static_cast<float>(origin.x), static_cast<float>(origin.y), static_cast<float>(size.x),
        static_cast<float>(size.y));
}

// The cells whose tiles, `tileSize` pixels each, can show in a stretch of the
// zoomed world: one more on every side than the drawing's own culling finds,
// so no change at the picture's edge goes unnoticed.
CellSpan shownCells(int count, int tileSize, int low, int length)
{
    const CellSpan span = CellSpan::visible(
        count, tileSize, 0, 1.0f, static_cast<float>(low), static_cast<float>(low) + static_cast<float>(length));
    // Widening an empty span would make cells out of nothing: 0 to 0 would become 0 to 1.
    if (span.empty())
        return span;
    return CellSpan{std::max(span.first - 1, 0), std::min(span.end + 1, count)};
}
}

bool LevelPicture::draw(sf::RenderTarget& window, const Camera& camera, const Level& level,
    const sf::Texture& tileset, sf::Color sky, sf::Color outside, const DrawTiles& drawTiles,
    std::uint64_t thingsRevision)
{
    redrew = false;
    if (camera.zoom() >= 1 || camera.zoom() < smallestZoom || unavailable)
        return false;
    // Made at the first zoomed-out frame, and again for a window of another size.
    const sf::Vector2i size = PictureArea::around({0, 0}, camera.windowPixels(), margin).size;
    if (!picture || picture->getSize() != sf::Vector2u(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y))) {
        picture = std::make_unique<sf::RenderTexture>();
        if (!picture->create(static_cast<unsigned>(size.x), static_cast<unsigned>(size.y))) {
            picture.reset();
            unavailable = true;
            return false;
        }
        zoom = 0; // nothing drawn in it yet
    }
    if (!tiles.update(tileset, shrinkFactor(camera.zoom())))
        return false;
    if (!upToDate(camera, level, sky, outside) || thingsRevision != thingsShown) {
        redraw(camera, level, sky, outside, drawTiles);
        thingsShown = thingsRevision;
        redrew = true;
    }

    // Copied pixel for pixel, background included, through a view of window
    // pixels (the level's part of the window starts at its corner).
    const sf::View worldView = window.getView();
    window.setView(PixelView::of(window));
    sf::Sprite copy(picture->getTexture());
    const sf::Vector2i at = area.origin - camera.scroll();
    copy.setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    window.draw(copy, sf::RenderStates(sf::BlendNone));
    window.setView(worldView);
    return true;
}

bool LevelPicture::upToDate(const Camera& camera, const Level& level, sf::Color sky, sf::Color outside) const
{
    // The cells are compared last, only if all else matches. The initial zoom of 0 matches no
    // camera zoom, which forces the first redraw.
    return zoom == camera.zoom() && background == sky && beyond == outside && area.covers(camera.scroll(), camera.windowPixels())
        && shown.matches(level);
}

void LevelPicture::redraw(
    const Camera& camera, const Level& level, sf::Color sky, sf::Color outside, const DrawTiles& drawTiles)
{
    zoom = camera.zoom();
    background = sky;
    beyond = outside;
    area = PictureArea::around(camera.scroll(), camera.windowPixels(), margin);
    const int tileSize = Level::tileSize / shrinkFactor(zoom);
    shown = TileSnapshot::of(level, shownCells(level.width, tileSize, area.origin.x, area.size.x),
        shownCells(level.height, tileSize, area.origin.y, area.size.y));
    picture->setView(sf::View(pixelRect(area.origin, area.size)));
    // Widened before multiplying, since a very wide level's pixels could overflow an int.
    TileRenderer::drawBackdrop(*picture, sf::Vector2f(static_cast<float>(static_cast<std::int64_t>(level.width) * tileSize),
        static_cast<float>(static_cast<std::int64_t>(level.height) * tileSize)), sky, outside);
    drawTiles(*picture, tiles.texture(), tileSize);
    // A render texture's drawing has to be finished with display before its texture is read.
    picture->display();
}
