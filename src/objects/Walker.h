#pragma once

#include "objects/SolidObject.h"

#include <SFML/System/Vector2.hpp>

class Level;

// An enemy of a cell's size that walks along what it stands on at a pixel an
// update, turning at a wall and at the edge of its ground (the level's sides
// are edges too), and falls like the
// player, through the same collision. It reads no keys: whoever moves it says
// when (the player's step mode holds it as it holds the player).
class Walker : public SolidObject {
public:
    static constexpr float speed = 1;
    static constexpr float side = 32; // its box is this square

    // What its next update reads: a walker is kept as this, and many are
    // moved through one body (a level may hold thousands of them).
    struct State {
        sf::Vector2f position; // its box's top-left
        sf::Vector2f lastPosition;
        sf::Vector2f velocity;
        bool walksLeft = false;
        bool onGround = false;
    };

    // Standing with its box's top-left at `position`, facing the way it will walk.
    Walker(sf::Vector2f position, bool walksLeft);

    // One update: a step along, gravity while in the air, then a turn if a
    // wall stopped it or no ground lies ahead.
    void walk(Level& level);
    bool walksLeft() const { return facingLeft; }

    State state() const;
    void setState(const State& state);

private:
    // Whether the cell under the pixel just ahead of its box's bottom edge
    // carries it: a solid cell or a one-way platform of the grid.
    bool groundAhead(const Level& level) const;

    bool facingLeft = false;
};
