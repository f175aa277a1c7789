// The walker: a pixel an update along what it stands on, a turn at a wall and
// at the edge of its ground (a block's or a one-way platform's), a fall like
// the player's, and none of the step key's state touched.

#include "objects/Walker.h"

#include "editor/LetterGrid.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using letters::levelOf;

constexpr float cell = 32;

struct Walked {
    float leftmost;
    float rightmost;
    sf::Vector2f last;
};

Walked walk(Level& level, Walker& walker, int updates)
{
    Walked seen{walker.position.x, walker.position.x, walker.position};
    for (int i = 0; i < updates; ++i) {
        walker.walk(level);
        seen.leftmost = std::min(seen.leftmost, walker.position.x);
        seen.rightmost = std::max(seen.rightmost, walker.position.x);
    }
    seen.last = walker.position;
    return seen;
}

TEST(Walker, WalksAPixelAnUpdateAndTurnsAtWallsAndAtTheEdgesOfWhatItStandsOn)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        sf::Vector2i start; // its cell
        bool walksLeft;
        int updates;
        float leftmost;  // the range its box's left edge covered, in pixels
        float rightmost;
        sf::Vector2f last;
    };
    const std::vector<Case> cases = {
        {"along open ground, left", {"........", "gggggggg"}, {5, 0}, true, 40, 5 * cell - 40, 5 * cell,
            {5 * cell - 40, 0}},
        {"along open ground, right", {"........", "gggggggg"}, {1, 0}, false, 40, cell, cell + 40, {cell + 40, 0}},
        // Between two walls 4 cells apart: it goes back and forth, its box never in a wall.
        {"between walls", {"g....g..", "gggggggg"}, {2, 0}, false, 200, cell, 4 * cell, {cell + 40, 0}},
        // Ground under cells 2 to 5 only: it never hangs over an edge.
        {"at the edges of a ledge", {"........", "..gggg.."}, {3, 0}, true, 200, 2 * cell, 5 * cell,
            {2 * cell + 24, 0}},
        {"on a one-way platform", {"........", "..pppp.."}, {3, 0}, true, 200, 2 * cell, 5 * cell,
            {2 * cell + 24, 0}},
        // Two cells up in the air: it falls 64 pixels (the first step 0.5, truncated away) and walks on.
        {"falling, then walking", {"........", "........", "........", "gggggggg"}, {3, 0}, false, 40, 3 * cell,
            3 * cell + 40, {3 * cell + 40, 2 * cell}},
        // The level's sides are edges of the ground: it never walks out of the level.
        {"at the level's edges", {"....", "gggg"}, {1, 0}, true, 200, 0, 3 * cell, {24, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level = levelOf(c.rows);
        Walker walker(sf::Vector2f(c.start.x * cell, c.start.y * cell), c.walksLeft);
        const Walked seen = walk(level, walker, c.updates);
        EXPECT_EQ(seen.leftmost, c.leftmost);
        EXPECT_EQ(seen.rightmost, c.rightmost);
        EXPECT_EQ(seen.last, c.last);
    }
}

TEST(Walker, TurnsOnTheUpdateItsWayEndsAndKeepsTheStepKeysStateAlone)
{
    Level level = levelOf({"g......g", "gggggggg"});
    Walker walker(sf::Vector2f(2 * cell, 0), true);
    SolidObject::stepKeyWasDown = true;
    // 32 updates bring it against the wall of cell 0; on that one it turns.
    walk(level, walker, 31);
    EXPECT_TRUE(walker.walksLeft());
    walk(level, walker, 1);
    EXPECT_EQ(walker.position.x, cell);
    EXPECT_FALSE(walker.walksLeft());
    EXPECT_TRUE(SolidObject::stepKeyWasDown);
    SolidObject::stepKeyWasDown = false;
}

}
