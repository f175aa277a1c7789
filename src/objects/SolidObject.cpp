#include "objects/SolidObject.h"

#include "level/Level.h"
#include "objects/RectOutline.h"
#include "objects/SweepRect.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <utility>

bool SolidObject::stepKeyWasDown = false;

namespace {
// Inclusive range of cell indices along one axis; empty when first > last.
struct CellRange {
    long long first;
    long long last;
};

// The cells of a grid `count` cells long under the pixels from `low` to `high`.
// Far outside the grid floor(v / 32) no longer fits an integer and converting
// it would be undefined, so it is limited while still floating point. The
// limits sit two cells beyond the border so that a range that misses the grid
// still misses it after widenedByOne; a NaN end leaves the range empty.
CellRange cellsUnder(float low, float high, int count)
{
    const double first = std::floor(low / Level::tileSize);
    const double last = std::floor(high / Level::tileSize);
    const double beyondEnd = static_cast<double>(count) + 1;
    const double beforeStart = -2;
    CellRange range;
    range.first = std::isnan(first) ? static_cast<long long>(beyondEnd)
                                    : static_cast<long long>(std::max(0.0, std::min(first, beyondEnd)));
    range.last = std::isnan(last) ? static_cast<long long>(beforeStart)
                                  : static_cast<long long>(std::min(count - 1.0, std::max(last, beforeStart)));
    return range;
}

// The contact pass also looks at the ring of cells around the swept ones.
CellRange widenedByOne(CellRange range, int count)
{
    return {std::max(0LL, range.first - 1), std::min(count - 1LL, range.last + 1)};
}

sf::FloatRect cellRect(long long x, long long y)
{
    const auto size = static_cast<float>(Level::tileSize);
    return sf::FloatRect(static_cast<float>(x * Level::tileSize), static_cast<float>(y * Level::tileSize), size, size);
}

LevelBlock blockAt(const Level& level, long long x, long long y)
{
    // Callers stay within the grid's index range (or one cell around it), which fits an int.
    return level.getBlock(static_cast<int>(x), static_cast<int>(y));
}
}

SolidObject::SolidObject() = default;

SolidObject::SolidObject(std::string name, sf::Vector2f size, sf::Vector2f acceleration, sf::Vector2f position,
    sf::Vector2f origin, std::string textureFileName)
    : SolidObject()
{
    this->name = std::move(name);
    this->size = size;
    this->position = position;
    this->origin = origin;
    this->textureFileName = std::move(textureFileName);
    this->acceleration = acceleration;
    rotation = 0;
    stepMode = false;
    resetContacts();
}

void SolidObject::update(Level& level)
{
    const std::optional<bool> recorded = keys->recordedMove();
    moved = recorded ? *recorded : !stepMode || (keys->stepKey() && !stepKeyWasDown);
    if (moved) {
        lastPosition = position;
        if (!isOnGround())
            velocity += acceleration;
        moveAndCollide(level, velocity);
    }
    // A recorded update was gated when it was played; the step key's state is the game's own player's.
    if (!recorded)
        stepKeyWasDown = keys->stepKey();
}

void SolidObject::moveAndCollide(Level& level, sf::Vector2f delta)
{
    // Swept pass: each axis keeps the shortest movement that any reached cell allows.
    const sf::FloatRect before = getBounds();
    position += delta;
    const sf::FloatRect after = getBounds();
    position -= delta;
    const sf::FloatRect area = boundingRect(before, after);

    const CellRange columns = cellsUnder(area.left, area.left + area.width, level.width);
    const CellRange rows = cellsUnder(area.top, area.top + area.height, level.height);

    sf::Vector2f best(std::trunc(delta.x), std::trunc(delta.y));
    for (long long x = columns.first; x <= columns.last; ++x) {
        for (long long y = rows.first; y <= rows.last; ++y) {
            const LevelBlock block = blockAt(level, x, y);
            if (!block.solid && !block.platform)
                continue;
            const sf::FloatRect stop = sweepRect(before, cellRect(x, y), delta, !block.solid);
            if (stop == after)
                continue;
            const float dx = stop.left - before.left;
            if (std::abs(best.x) > std::abs(dx))
                best.x = dx;
            const float dy = stop.top - before.top;
            if (std::abs(best.y) > std::abs(dy))
                best.y = dy;
        }
    }
    position += best;

    // Contact pass: exact touches of exposed block faces around the new box.
    blockedDown = false;
    blockedRight = false;
    blockedLeft = false;
    blockedUp = false;
    resetContacts();

    const CellRange ringColumns = widenedByOne(columns, level.width);
    const CellRange ringRows = widenedByOne(rows, level.height);
    for (long long x = ringColumns.first; x <= ringColumns.last; ++x) {
        for (long long y = ringRows.first; y <= ringRows.last; ++y) {
            const LevelBlock block = blockAt(level, x, y);
            if (!block.solid && !block.platform)
                continue;
            // A face shared with a solid neighbour (or the grid's border) can't be touched from outside.
            const bool solidAbove = blockAt(level, x, y - 1).solid;
            const bool solidBelow = blockAt(level, x, y + 1).solid;
            const bool solidLeft = blockAt(level, x - 1, y).solid;
            const bool solidRight = blockAt(level, x + 1, y).solid;

            const sf::FloatRect cell = cellRect(x, y);
            // Read for every cell: a callback may have moved the object.
            const sf::FloatRect box = getBounds();
            const bool touchesHorizontally = box.left + box.width >= cell.left && cell.left + cell.width >= box.left;
            const bool overlapsVertically = box.top + box.height > cell.top && cell.top + cell.height > box.top;
            const int cellX = static_cast<int>(x);
            const int cellY = static_cast<int>(y);

            if (cell.top == box.top + box.height && touchesHorizontally && !solidAbove) {
                blockedDown = true;
                onContact(cellX, cellY, blockAt(level, x, y), Down);
            }
            // A platform only carries what stands on it.
            if (block.platform)
                continue;
            if (cell.top + cell.height == box.top && touchesHorizontally && !solidBelow) {
                blockedUp = true;
                onContact(cellX, cellY, blockAt(level, x, y), Up);
            }
            if (cell.left + cell.width == box.left && overlapsVertically && !solidRight) {
                blockedLeft = true;
                onContact(cellX, cellY, blockAt(level, x, y), Left);
            }
            if (box.left + box.width == cell.left && overlapsVertically && !solidLeft) {
                blockedRight = true;
                onContact(cellX, cellY, blockAt(level, x, y), Right);
            }
        }
    }

    // Stop: only a velocity that still points into a blocked side is cancelled.
    if (blockedDown && velocity.y > 0) {
        velocity.y = 0;
        onBlocked(Down);
    }
    if (blockedUp && velocity.y < 0) {
        velocity.y = 0;
        onBlocked(Up);
    }
    if (blockedLeft && velocity.x < 0) {
        velocity.x = 0;
        onBlocked(Left);
    }
    if (blockedRight && velocity.x > 0) {
        velocity.x = 0;
        onBlocked(Right);
    }
}

void SolidObject::onBlocked(int)
{
}

void SolidObject::onContact(int x, int y, const LevelBlock& block, int side)
{
    const auto free = std::find_if(
        contacts.begin(), contacts.end(), [](const ContactRecord& record) { return !record.isValid(); });
    // Past eight contacts the rest are dropped; the flags already know about them.
    if (free != contacts.end())
        *free = ContactRecord(x, y, block, side);
}

void SolidObject::resetContacts()
{
    contacts.fill(ContactRecord());
}

ContactRecord SolidObject::getContact(int side) const
{
    bool blocked = false;
    switch (side) {
    case Down:
        blocked = blockedDown;
        break;
    case Up:
        blocked = blockedUp;
        break;
    case Left:
        blocked = blockedLeft;
        break;
    case Right:
        blocked = blockedRight;
        break;
    default:
        break;
    }
    if (!blocked)
        return ContactRecord();
    const auto found = std::find_if(contacts.begin(), contacts.end(),
        [side](const ContactRecord& record) { return record.isValid() && record.side == side; });
    return found != contacts.end() ? *found : ContactRecord();
}

bool SolidObject::isOnGround() const
{
    return blockedDown;
}

bool SolidObject::isBlockedDown() const
{
    return blockedDown;
}

bool SolidObject::isBlockedLeft() const
{
    return blockedLeft;
}

bool SolidObject::isBlockedRight() const
{
    return blockedRight;
}

bool SolidObject::isBlockedUp() const
{
    return blockedUp;
}

sf::FloatRect SolidObject::getLastBounds() const
{
    // Only the unrotated box is remembered; say so rather than fail silently.
    if (rotation != 0)
        std::cout << "getLastBounds() does not work for rotated objects." << std::endl;
    return sf::FloatRect(lastPosition.x - origin.x, lastPosition.y - origin.y, size.x, size.y);
}

void SolidObject::draw(sf::RenderTarget* target)
{
    const sf::Color transparent(0, 0, 0, 0);
    const sf::FloatRect box = getBounds();
    drawRectOutline(target, box.left, box.top, box.width, box.height, transparent, 1, sf::Color::Red);

    // Where the next move would take the box, green while standing.
    position += velocity;
    const sf::FloatRect next = getBounds();
    drawRectOutline(target, next.left, next.top, next.width, next.height, transparent, 1,
        isOnGround() ? sf::Color::Green : sf::Color::Red);
    position -= velocity;

    GameObject::draw(target);
}
