#include "game/TileRenderer.h"

#include "game/CellSpan.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// The part of the world that a view shows. A rotated view shows a turned
// rectangle; the level is then drawn whole rather than culled.
struct ViewArea {
    bool everything = false;
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

ViewArea viewArea(const sf::View& view)
{
    ViewArea area;
    if (view.getRotation() != 0) {
        area.everything = true;
        return area;
    }
    const sf::Vector2f center = view.getCenter();
    const sf::Vector2f half(std::abs(view.getSize().x) / 2, std::abs(view.getSize().y) / 2);
    area.left = center.x - half.x;
    area.right = center.x + half.x;
    area.top = center.y - half.y;
    area.bottom = center.y + half.y;
    return area;
}

// Whether the tile from `corner`, `length` long on each axis (negative when
// mirrored), lies inside the view by a thousandth of the view's size or more:
// far more than the rounding of the view's transform, so no corner of it
// lies outside the target where the renderer would clip it.
bool wellInside(const ViewArea& area, sf::Vector2f corner, float length)
{
    if (area.everything)
        return false;
    const float marginX = (area.right - area.left) / 1000;
    const float marginY = (area.bottom - area.top) / 1000;
    const float farX = corner.x + length;
    const float farY = corner.y + length;
    return std::min(corner.x, farX) >= area.left + marginX && std::max(corner.x, farX) <= area.right - marginX
        && std::min(corner.y, farY) >= area.top + marginY && std::max(corner.y, farY) <= area.bottom - marginY;
}

// The tileset pixel where a tile's picture starts. A tile number read from
// a level file can be any int, so the product saturates instead of
// overflowing; such a picture lies off the tileset either way.
int tilesetPixel(int tileSize, int tile)
{
    const std::int64_t pixel = static_cast<std::int64_t>(tileSize) * tile;
    return static_cast<int>(std::clamp<std::int64_t>(pixel, INT_MIN, INT_MAX));
}

// One tile as the four corners of the triangle strip that a sprite with this
// texture rectangle, position and scale gives the renderer, coordinate for
// coordinate, so a batch draws the very pixels the sprites drew. Tiles are
// joined by repeating the last corner of one and the first of the next: the
// triangles in between have no area, and every tile starts at an even place
// in the strip, so its two triangles are put together as a sprite's are.
// (Quads or a list of triangles split or order them otherwise, which moves
// texels by a pixel where a tile lies at a fractional position.)
void appendTile(std::vector<sf::Vertex>& strip, sf::Vector2f position, float scale, const sf::IntRect& picture)
{
    const float width = static_cast<float>(std::abs(picture.width)) * scale;
    const float height = static_cast<float>(std::abs(picture.height)) * scale;
    const float left = static_cast<float>(picture.left);
    const float right = left + static_cast<float>(picture.width);
    const float top = static_cast<float>(picture.top);
    const float bottom = top + static_cast<float>(picture.height);
    const sf::Vertex topLeft(position, sf::Vector2f(left, top));
    if (!strip.empty()) {
        strip.push_back(strip.back());
        strip.push_back(topLeft);
    }
    strip.push_back(topLeft);
    strip.emplace_back(sf::Vector2f(position.x, position.y + height), sf::Vector2f(left, bottom));
    strip.emplace_back(sf::Vector2f(position.x + width, position.y), sf::Vector2f(right, top));
    strip.emplace_back(sf::Vector2f(position.x + width, position.y + height), sf::Vector2f(right, bottom));
}
}

void TileRenderer::draw(sf::RenderTarget& target, const Level& level, const sf::Texture& texture, int tileSize,
    sf::Vector2f offset, float scale, const ChangedPictures& changed)
{
    // Only the cells whose tile can show in the target are read and drawn, so
    // a level of any size costs about what one screenful costs. The rest
    // would land outside the target and change no pixel.
    const ViewArea area = viewArea(target.getView());
    const CellSpan columns = area.everything
        ? CellSpan{0, level.width}
        : CellSpan::visible(level.width, tileSize, offset.x, scale, area.left, area.right);
    const CellSpan rows = area.everything
        ? CellSpan{0, level.height}
        : CellSpan::visible(level.height, tileSize, offset.y, scale, area.top, area.bottom);
    // A zoomed-out view shows thousands of tiles: one draw for those wholly
    // inside the target and one for the few across its edge. The renderer
    // (Mesa's, at least) clips a batch with a single vertex outside the
    // target through a path whose cost grows with the batch's square, and a
    // batch of only inner tiles takes its fast path. Tiles never overlap, so
    // the order between the two draws changes no pixel.
    tileVertices.clear();
    edgeVertices.clear();
    const float tileLength = static_cast<float>(std::abs(tileSize)) * scale;
    const auto before = [](const LevelThings::CellPicture& cell, sf::Vector2i at) {
        return cell.cell.y != at.y ? cell.cell.y < at.y : cell.cell.x < at.x;
    };
    for (int y = rows.first; y < rows.end; ++y) {
        // The spans lie inside the grid, so its cells are read in place, not copied.
        const LevelBlock* const row = level.blocks.data() + level.indexOf(0, y);
        // The row's changed cells, met in the order the row is drawn.
        auto nextChanged = changed.empty()
            ? changed.end()
            : std::lower_bound(changed.begin(), changed.end(), sf::Vector2i(columns.first, y), before);
        for (int x = columns.first; x < columns.end; ++x) {
            const LevelBlock& block = row[x];
            sf::Vector2i tile(block.tileX, block.tileY);
            if (nextChanged != changed.end() && nextChanged->cell == sf::Vector2i(x, y))
                tile = (nextChanged++)->picture;
            // Tileset cell (0, 0) is the "no picture" marker, whatever the flags.
            if (tile.x == 0 && tile.y == 0)
                continue;
            const sf::Vector2f position(CellSpan::tilePosition(x, tileSize, offset.x, scale),
                CellSpan::tilePosition(y, tileSize, offset.y, scale));
            appendTile(wellInside(area, position, tileLength) ? tileVertices : edgeVertices, position, scale,
                sf::IntRect(tilesetPixel(tileSize, tile.x), tilesetPixel(tileSize, tile.y), tileSize, tileSize));
        }
    }
    for (const std::vector<sf::Vertex>* batch : {&tileVertices, &edgeVertices})
        if (!batch->empty())
            target.draw(batch->data(), batch->size(), sf::TriangleStrip, sf::RenderStates(&texture));
}

void TileRenderer::drawWalkers(
    sf::RenderTarget& target, const LevelThings& things, const sf::Texture& texture, int tileSize)
{
    if (things.walkers() == 0)
        return;
    const ViewArea area = viewArea(target.getView());
    walkers.clear();
    const float infinite = std::numeric_limits<float>::infinity();
    things.walkersIn(area.everything ? sf::FloatRect(-infinite, -infinite, infinite, infinite)
                                     : sf::FloatRect(area.left, area.top, area.right - area.left, area.bottom - area.top),
        walkers);
    tileVertices.clear();
    for (const LevelThings::WalkerPicture& walker : walkers)
        appendTile(tileVertices, walker.position, 1,
            sf::IntRect(tilesetPixel(tileSize, walker.picture.x), tilesetPixel(tileSize, walker.picture.y), tileSize,
                tileSize));
    if (!tileVertices.empty())
        target.draw(tileVertices.data(), tileVertices.size(), sf::TriangleStrip, sf::RenderStates(&texture));
}

void TileRenderer::drawBackdrop(sf::RenderTarget& target, sf::Vector2f extent, sf::Color sky, sf::Color outside)
{
    target.clear(outside);
    if (outside == sky)
        return;
    sf::RectangleShape level(extent);
    level.setFillColor(sky);
    target.draw(level);
}
