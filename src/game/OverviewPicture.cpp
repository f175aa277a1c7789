/*
 * Keeps one shrunken picture of the level for each scale asked for and repaints just the pixels
 * whose cells changed. Both `pixels` and `picture` first check the tileset, then have `mended`
 * bring the image up to date, and `picture` also carries the changes over to a texture. The
 * listener methods do no painting: they widen a stale area or drop the pictures, and the work
 * waits for the next request. Staleness is tracked twice, in cells for the image and in pixels for
 * the texture, because the image can be mended without the texture being updated.
 */
#include "game/OverviewPicture.h"

#include <algorithm>
#include <vector>

namespace {
// The pixels of a picture shrunk by `factor` that show some of `cells`.
sf::IntRect pixelsOf(const CellRect& cells, int factor)
{
    // `cells` must not be empty or negative. The end is exclusive, hence the - 1: cells 3 to 8 at
    // factor 4 touch pixels 0 to 2, a width of 3.
    const sf::Vector2i first(cells.origin.x / factor, cells.origin.y / factor);
    const sf::Vector2i last((cells.end().x - 1) / factor, (cells.end().y - 1) / factor);
    return sf::IntRect(first.x, first.y, last.x - first.x + 1, last.y - first.y + 1);
}

// The smallest rectangle round both. It may take in unchanged pixels, which does no harm, as
// copying them again gives the same colours.
sf::IntRect joined(const std::optional<sf::IntRect>& a, const sf::IntRect& b)
{
    if (!a)
        return b;
    const int left = std::min(a->left, b.left);
    const int top = std::min(a->top, b.top);
    const int right = std::max(a->left + a->width, b.left + b.width);
    const int bottom = std::max(a->top + a->height, b.top + b.height);
    return sf::IntRect(left, top, right - left, bottom - top);
}
}

template <typename Tileset, typename ReadPixels>
void OverviewPicture::useTileset(const Tileset& tileset, ReadPixels readPixels)
{
    // `readPixels` is called only past this check, so a texture isn't copied back to an image on
    // every request.
    if (tilesetSeen == &tileset && tilesetSize == tileset.getSize())
        return;
    colours = TileColours(readPixels(), sky);
    tilesetSeen = &tileset;
    tilesetSize = tileset.getSize();
    // Every picture was painted with the former colours, so none can be mended and all are made
    // anew when asked for.
    shrunk.clear();
}

OverviewPicture::Shrunk* OverviewPicture::mended(const Level& level, int cellsPerPixel)
{
    const int factor = std::max(cellsPerPixel, 1);
    if (level.width <= 0 || level.height <= 0)
        return nullptr;
    const sf::Vector2i cells(level.width, level.height);
    Shrunk& picture = shrunk[factor];
    // A new map entry has 0 x 0 cells, so it takes this path as well as one made for another level
    // size. Starting from an empty `Shrunk` also clears `onTexture`, which forces a full upload of
    // the new image.
    if (picture.cells != cells) {
        picture = Shrunk{};
        picture.cells = cells;
        picture.image.create(static_cast<unsigned>((cells.x + factor - 1) / factor),
            static_cast<unsigned>((cells.y + factor - 1) / factor), sky);
        picture.stale = CellRect{{0, 0}, cells};
    }
    if (!picture.stale)
        return &picture;
    // Clipping comes before `pixelsOf`, so that `setPixel` is not given a position outside the
    // image.
    const CellRect stale = picture.stale->clippedTo(cells.x, cells.y);
    picture.stale.reset();
    if (stale.empty())
        return &picture;
    const sf::IntRect changed = pixelsOf(stale, factor);
    for (int y = changed.top; y < changed.top + changed.height; ++y)
        for (int x = changed.left; x < changed.left + changed.width; ++x) {
            // Blocks at the right and bottom edges are cut to the level: with 10 cells across and
            // factor 4, the third pixel is the mean of columns 8 and 9 alone.
            const CellRect block = CellRect{{x * factor, y * factor}, {factor, factor}}.clippedTo(cells.x, cells.y);
            picture.image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colours.meanOf(level, block));
        }
    // Added to what is already waiting, since several mends through `pixels` may pass before
    // `picture` updates the texture.
    picture.staleTexture = joined(picture.staleTexture, changed);
    return &picture;
}

const sf::Image* OverviewPicture::pixels(const Level& level, const sf::Image& tileset, int cellsPerPixel)
{
    useTileset(tileset, [&tileset] { return tileset; });
    const Shrunk* picture = mended(level, cellsPerPixel);
    return picture ? &picture->image : nullptr;
}

const sf::Texture* OverviewPicture::picture(const Level& level, const sf::Texture& tileset, int cellsPerPixel)
{
    useTileset(tileset, [&tileset] { return tileset.copyToImage(); });
    Shrunk* picture = mended(level, cellsPerPixel);
    if (!picture)
        return nullptr;
    if (!picture->onTexture) {
        // On failure `onTexture` stays false, so the next call tries the whole image again.
        if (!picture->texture.loadFromImage(picture->image))
            return nullptr;
        picture->onTexture = true;
        picture->staleTexture.reset();
    } else if (picture->staleTexture) {
        // Only the pixels that changed go to the renderer, a row of them at a time.
        const sf::IntRect area = *picture->staleTexture;
        // `update` wants tightly packed rows of 4 bytes a pixel, while rows in the image are a
        // full `stride` apart. For an area 3 wide at left 5, top 2 of an image 100 wide, copying
        // starts at byte 2 * 400 + 20 = 820 and takes 12 bytes a row.
        std::vector<sf::Uint8> rows(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4);
        const sf::Uint8* all = picture->image.getPixelsPtr();
        const std::size_t stride = static_cast<std::size_t>(picture->image.getSize().x) * 4;
        for (int y = 0; y < area.height; ++y)
            std::copy_n(all + static_cast<std::size_t>(area.top + y) * stride + static_cast<std::size_t>(area.left) * 4,
                static_cast<std::size_t>(area.width) * 4, rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) * 4);
        picture->texture.update(rows.data(), static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
            static_cast<unsigned>(area.left), static_cast<unsigned>(area.top));
        picture->staleTexture.reset();
    }
    return &picture->texture;
}

void OverviewPicture::cellsChanged(const CellRect& bounds, const ChangedCells&)
{
    if (bounds.empty())
        return;
    // Each picture has its own stale area because each is mended at a different time. A second
    // change grows it to a rectangle round both, by its first and last cells; `end()` itself lies
    // one past the last.
    for (auto& [factor, picture] : shrunk) {
        if (!picture.stale)
            picture.stale = bounds;
        else
            for (const sf::Vector2i corner : {bounds.origin, bounds.end() - sf::Vector2i(1, 1)})
                picture.stale->include(corner);
    }
}

// A shift moves cells without reporting them as changed, so nothing painted can be kept. Clearing
// also destroys the images and textures that earlier calls returned pointers to; callers must ask
// again.
void OverviewPicture::levelResized(sf::Vector2i, sf::Vector2i)
{
    shrunk.clear();
}

void OverviewPicture::levelReplaced(sf::Vector2i)
{
    // The new level may have the same size as the old one, which the size check in `mended` would
    // not notice.
    shrunk.clear();
}

void OverviewPicture::levelLoaded(sf::Vector2i)
{
    shrunk.clear();
}
