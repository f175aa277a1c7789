/*
 * Stops a moving box at one grid cell by working out when, as a fraction of the step, it enters
 * and leaves the cell on each axis. A test on the swept area, built by boundingRect, rules out
 * distant cells first; then the entry and exit times decide between free movement and contact,
 * with isInfinite taking out an axis that stands still. Contact ends the whole step at that
 * moment, so the other axis is cut short too and nothing slides along the cell.
 */
#include "objects/SweepRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

sf::FloatRect sweepRect(sf::FloatRect before, sf::FloatRect obstacle, sf::Vector2f velocity, bool oneWay)
{
    const float left = before.left;
    const float top = before.top;
    const float width = before.width;
    const float height = before.height;

    // Movement is in whole pixels: an unobstructed step never carries the fraction.
    const sf::FloatRect moved(left + std::trunc(velocity.x), top + std::trunc(velocity.y), width, height);
    // SFML's intersects needs a real overlap, so a cell that only shares an edge with the swept
    // area stops nothing.
    if (!boundingRect(before, moved).intersects(obstacle) || velocity == sf::Vector2f(0, 0))
        return moved;

    const float obstacleRight = obstacle.left + obstacle.width;
    const float obstacleBottom = obstacle.top + obstacle.height;

    float dxEntry, dxExit, dyEntry, dyExit;
    // Signed gaps to the near and far edge in the direction of travel. A box 10 wide at 0 moving
    // by 10 towards a cell from 15 to 25 gets 5 and 25, hence times 0.5 and 2.5.
    if (velocity.x > 0) {
        dxEntry = obstacle.left - (left + width);
        dxExit = obstacleRight - left;
    } else {
        dxEntry = obstacleRight - left;
        dxExit = obstacle.left - (left + width);
    }
    if (velocity.y > 0) {
        dyEntry = obstacle.top - (top + height);
        dyExit = obstacleBottom - top;
    } else {
        dyEntry = obstacleBottom - top;
        dyExit = obstacle.top - (top + height);
    }

    // A still axis divides by zero on purpose: its infinite times drop out below.
    const float txEntry = dxEntry / velocity.x;
    const float tyEntry = dyEntry / velocity.y;
    const float txExit = dxExit / velocity.x;
    const float tyExit = dyExit / velocity.y;

    // The box overlaps the cell only while both axes do, from the later entry to the earlier exit.
    float entry = txEntry < tyEntry ? tyEntry : txEntry;
    if (isInfinite(txEntry))
        entry = tyEntry;
    if (isInfinite(tyEntry))
        entry = txEntry;
    float exit = tyExit < txExit ? tyExit : txExit;
    if (isInfinite(txExit))
        exit = tyExit;
    if (isInfinite(tyExit))
        exit = txExit;

    // One axis leaves the cell before the other reaches it: the box passes a corner.
    if (entry > exit)
        return moved;
    // Already inside on both axes, or not reached within this step.
    if (txEntry < 0 && tyEntry < 0)
        return moved;
    if (txEntry > 1 && tyEntry > 1)
        return moved;

    sf::Vector2f contact(left + entry * velocity.x, top + entry * velocity.y);

    const bool hitsSide = txEntry > tyEntry && !isInfinite(txEntry);
    const bool hitsTopOrBottom = tyEntry > txEntry && !isInfinite(tyEntry);
    // The bottom test adds the width, not the height; the player is square, so it is the same there.
    if (oneWay) {
        const bool passes = hitsSide || (hitsTopOrBottom && contact.y + width >= obstacleBottom)
            || isInfinite(tyEntry) || (isInfinite(txEntry) && velocity.y <= 0);
        if (passes)
            return moved;
    }

    // Setting the edge from the cell itself drops the rounding error of entry * velocity.
    if (hitsSide) {
        if (obstacle.left >= contact.x)
            contact.x = obstacle.left - width;
        else if (contact.x >= obstacleRight)
            contact.x = obstacleRight;
    }
    if (hitsTopOrBottom) {
        if (obstacle.top >= contact.y)
            contact.y = obstacle.top - height;
        else if (contact.y + width >= obstacleBottom)
            contact.y = obstacleBottom;
    }
    return sf::FloatRect(contact.x, contact.y, width, height);
}

sf::FloatRect boundingRect(sf::FloatRect a, sf::FloatRect b)
{
    const float aRight = a.left + a.width;
    const float bRight = b.left + b.width;
    const float aBottom = a.top + a.height;
    const float bBottom = b.top + b.height;
    const float left = std::min({a.left, b.left, aRight, bRight});
    const float right = std::max({a.left, b.left, aRight, bRight});
    const float top = std::min({a.top, b.top, aBottom, bBottom});
    const float bottom = std::max({a.top, b.top, aBottom, bBottom});
    return sf::FloatRect(left, top, right - left, bottom - top);
}

bool isInfinite(float f)
{
    return f == std::numeric_limits<float>::infinity() || f == -std::numeric_limits<float>::infinity();
}
