#pragma once

#include "objects/SolidObject.h"

#include <SFML/Window/Event.hpp>

// The character the user steers: runs, jumps, air-jumps once per flight with
// a spin, and drops through one-way platforms.
class Player : public SolidObject {
public:
    Player();
    explicit Player(sf::Vector2f position);

    void handleEvent(sf::Event event);
    void update(Level& level) override;
    void draw(sf::RenderTarget* target) override;

    void handleInput();
    void jump();
    void dropThrough();
    bool canDropThrough() const;

    bool facingLeft = false;
    bool doubleJumpUsed = false;
    bool spinning = false;
    float spinAngle = 0; // degrees
};
