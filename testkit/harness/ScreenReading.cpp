/*
 * Answers questions about captured pictures by comparing pixels one by one, without keeping any
 * state between calls. The tile checks share one counter, mismatchesUpTo: pictureMismatches gives
 * it a limit it cannot pass and so gets a full count, while slidingTileLeft lowers the limit as
 * better places turn up. horizontalShift works apart from these, laying one picture over another
 * at each candidate shift. SFML's getPixel does not check its coordinates, so the functions clip
 * or test them before reading.
 */
#include "harness/ScreenReading.h"

#include "level/Level.h"

#include <algorithm>

namespace ScreenReading {

bool sameColour(sf::Color a, sf::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

sf::IntRect cellArea(int cellX, int cellY)
{
    return sf::IntRect(cellX * Level::tileSize, cellY * Level::tileSize, Level::tileSize, Level::tileSize);
}

std::optional<sf::IntRect> boxOfColour(const sf::Image& shot, sf::Color colour)
{
    const sf::Vector2u size = shot.getSize();
    // The box starts inside out, so the first match sets all four edges; `right` still at -1
    // afterwards means that nothing matched.
    int left = static_cast<int>(size.x), top = static_cast<int>(size.y), right = -1, bottom = -1;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            if (!sameColour(shot.getPixel(x, y), colour))
                continue;
            left = std::min(left, static_cast<int>(x));
            top = std::min(top, static_cast<int>(y));
            right = std::max(right, static_cast<int>(x));
            bottom = std::max(bottom, static_cast<int>(y));
        }
    }
    if (right < 0)
        return std::nullopt;
    // Both edges are inclusive, hence the + 1: a lone pixel at (5, 7) gives a 1 x 1 box there.
    return sf::IntRect(left, top, right - left + 1, bottom - top + 1);
}

bool allOfColour(const sf::Image& shot, const sf::IntRect& area, sf::Color colour)
{
    const sf::Vector2u size = shot.getSize();
    // An area that sticks out of the capture is answered with false, not clipped. An empty area
    // inside it is true, as no pixel contradicts it.
    if (area.left < 0 || area.top < 0 || area.left + area.width > static_cast<int>(size.x)
        || area.top + area.height > static_cast<int>(size.y))
        return false;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (!sameColour(shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), colour))
                return false;
    return true;
}

sf::Image tilePicture(const sf::Image& tileset, int tileX, int tileY)
{
    sf::Image picture;
    picture.create(Level::tileSize, Level::tileSize, sf::Color::Transparent);
    // The copy takes the alpha along instead of blending, so transparent pixels stay transparent
    // and mismatchesUpTo can skip them.
    picture.copy(tileset, 0, 0, sf::IntRect(tileX * Level::tileSize, tileY * Level::tileSize, Level::tileSize,
        Level::tileSize));
    return picture;
}

namespace {

// Stops counting once there are more than `enough`: a search only needs to
// know that a place is worse than the best one so far.
int mismatchesUpTo(const sf::Image& shot, sf::Vector2i topLeft, const sf::Image& picture, int enough)
{
    const sf::Vector2u size = shot.getSize();
    const sf::Vector2u pictureSize = picture.getSize();
    int mismatches = 0;
    for (unsigned y = 0; y < pictureSize.y; ++y) {
        for (unsigned x = 0; x < pictureSize.x; ++x) {
            const sf::Color expected = picture.getPixel(x, y);
            // Half-transparent pixels are skipped as well, since what they show depends on the
            // background.
            if (expected.a != 255)
                continue;
            const int shotX = topLeft.x + static_cast<int>(x);
            const int shotY = topLeft.y + static_cast<int>(y);
            const bool inside = shotX >= 0 && shotY >= 0 && shotX < static_cast<int>(size.x)
                && shotY < static_cast<int>(size.y);
            if (!inside || !sameColour(shot.getPixel(static_cast<unsigned>(shotX), static_cast<unsigned>(shotY)), expected))
                ++mismatches;
            // The result is then `enough` + 1, not the full count: with `enough` at 3, the fourth
            // mismatch ends the search and 4 comes back.
            if (mismatches > enough)
                return mismatches;
        }
    }
    return mismatches;
}

}

int pictureMismatches(const sf::Image& shot, sf::Vector2i topLeft, const sf::Image& picture)
{
    const sf::Vector2u size = picture.getSize();
    // The limit is the picture's pixel count, which the mismatches cannot exceed, so the count is
    // complete.
    return mismatchesUpTo(shot, topLeft, picture, static_cast<int>(size.x * size.y));
}

int tileMismatches(const sf::Image& shot, const sf::Image& tileset, int cellX, int cellY, int tileX, int tileY)
{
    const sf::IntRect cell = cellArea(cellX, cellY);
    return pictureMismatches(shot, sf::Vector2i(cell.left, cell.top), tilePicture(tileset, tileX, tileY));
}

bool showsTheLevel(const sf::Image& shot, const Level& level, const sf::Image& tileset, int playerColumn)
{
    for (int y = 1; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            // A block at tileset cell (0, 0) counts as having no picture, and its cell may show
            // anything.
            const bool hasPicture = block.tileX != 0 || block.tileY != 0;
            if (hasPicture && x != playerColumn && tileMismatches(shot, tileset, x, y, block.tileX, block.tileY) != 0)
                return false;
        }
    return true;
}

std::optional<int> slidingTileLeft(const sf::Image& shot, const sf::Image& picture, int allowedMismatches)
{
    std::optional<int> best;
    // Starting at the allowance lets a first place with exactly that many mismatches in; later
    // ones must be strictly better, so ties go to the leftmost. With 5 allowed, counts of 5 at 10,
    // 3 at 40 and 3 at 50 give 40.
    int fewest = allowedMismatches;
    for (int left = 0; left < slidingTileCycle; ++left) {
        const int mismatches = mismatchesUpTo(shot, sf::Vector2i(left, 0), picture, fewest);
        if (mismatches > fewest || (best && mismatches == fewest))
            continue;
        best = left;
        fewest = mismatches;
        if (fewest == 0)
            break;
    }
    return best;
}

int slidingTileSteps(int fromLeft, int toLeft)
{
    // Adding the cycle first keeps the remainder from going negative after a wrap: from 600 to 5
    // is (5 - 600 + 608) % 608 = 13 steps. Both edges must lie in 0 to 607.
    return (toLeft - fromLeft + slidingTileCycle) % slidingTileCycle;
}

std::optional<int> horizontalShift(
    const sf::Image& from, const sf::Image& to, const sf::IntRect& band, int minShift, int maxShift)
{
    const int fromWidth = static_cast<int>(from.getSize().x);
    const int fromHeight = static_cast<int>(from.getSize().y);
    const int toWidth = static_cast<int>(to.getSize().x);
    const int toHeight = static_cast<int>(to.getSize().y);
    const int left = std::max(band.left, 0);
    const int right = std::min(band.left + band.width, toWidth);
    const int top = std::max(band.top, 0);
    const int bottom = std::min({band.top + band.height, toHeight, fromHeight});
    if (left >= right || top >= bottom)
        return std::nullopt;
    const int fewestColumns = std::max(1, (right - left) / 4);

    std::optional<int> found;
    for (int shift = minShift; shift <= maxShift; ++shift) {
        // These bounds keep x + shift inside `from`: a shift of -10 starts at column 10 or later,
        // and a shift of 30 in a picture 800 wide ends before column 770.
        const int first = std::max(left, -shift);
        const int end = std::min(right, fromWidth - shift);
        if (end - first < fewestColumns)
            continue;
        bool fits = true;
        for (int y = top; y < bottom && fits; ++y)
            for (int x = first; x < end && fits; ++x)
                fits = sameColour(to.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)),
                    from.getPixel(static_cast<unsigned>(x + shift), static_cast<unsigned>(y)));
        if (!fits)
            continue;
        // A second fit makes the answer ambiguous, so the search ends here instead of preferring
        // one of them. This is also why the first fit does not end the loop.
        if (found)
            return std::nullopt;
        found = shift;
    }
    return found;
}

}
