#include "objects/Player.h"

#include <SFML/Graphics/RenderStates.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float runAcceleration = 0.5f;
constexpr float topRunSpeed = 5.f;
constexpr float groundJumpSpeed = -10.f;
constexpr float airJumpSpeed = -8.f;
constexpr float spinStep = 10.f;
constexpr float fullTurn = 360.f;
}

Player::Player() = default;

Player::Player(sf::Vector2f position)
{
    name = "Player";
    size = sf::Vector2f(16, 16);
    this->position = position;
    origin = sf::Vector2f(0, 0);
    textureFileName = "player.png";
    acceleration = sf::Vector2f(0, 0.5f);
    rotation = 0;
    facingLeft = false;
    stepMode = false;
    doubleJumpUsed = false;
    spinning = false;
    spinAngle = 0;
}

void Player::handleEvent(sf::Event event)
{
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Space)
        jump();
}

void Player::update(Level& level)
{
    handleInput();

    if (isOnGround() || !doubleJumpUsed) {
        spinAngle = 0;
        spinning = false;
    } else if (spinning) {
        spinAngle += spinStep;
        if (spinAngle >= fullTurn) {
            spinning = false;
            spinAngle = 0;
        }
    }

    SolidObject::update(level);
}

void Player::handleInput()
{
    const bool left = controller().left();
    const bool right = controller().right();

    // The picture turns even against a wall, so the player can look where it can't go.
    if (left) {
        facingLeft = true;
        if (!blockedLeft)
            velocity.x = std::max(velocity.x - runAcceleration, -topRunSpeed);
    }
    if (right) {
        facingLeft = false;
        if (!blockedRight)
            velocity.x = std::min(velocity.x + runAcceleration, topRunSpeed);
    }
    if (controller().down())
        dropThrough();

    // On the ground, coasting or steering against the motion brakes; the air keeps its speed.
    const bool braking = (!left && !right) || (right && velocity.x < 0) || (left && velocity.x > 0);
    if (isOnGround() && braking) {
        // 0.8 as a double on purpose: the product rounds once to float, which brings a coasting
        // player from top speed to exactly 0 on the 21st update.
        velocity.x *= 0.8;
        if (std::abs(velocity.x) < 0.05)
            velocity.x = 0;
    }

    if (isOnGround())
        doubleJumpUsed = false;
}

void Player::jump()
{
    if (isOnGround()) {
        velocity.y = groundJumpSpeed;
        return;
    }
    if (doubleJumpUsed)
        return;
    velocity.y = airJumpSpeed;
    doubleJumpUsed = true;
    spinning = true;
}

void Player::dropThrough()
{
    if (!canDropThrough() || !isOnGround())
        return;
    // One pixel into the platform: it no longer carries the player, who falls in this same update.
    blockedDown = false;
    position.y += 1;
}

bool Player::canDropThrough() const
{
    for (const ContactRecord& record : contacts) {
        if (!record.isValid())
            break;
        if (record.side == Down && record.block.solid)
            return false;
    }
    return true;
}

void Player::draw(sf::RenderTarget* target)
{
    sprite.setPosition(position + sf::Vector2f(size.x / 2, size.y / 2 - 1));
    sprite.setOrigin(8, 8);
    const float facing = facingLeft ? -1.f : 1.f;
    // Mirrored, the spin runs the other way too.
    sprite.setRotation(facing * spinAngle);
    const sf::Vector2u textureSize = texture.getSize();
    // Without a picture the sprite draws nothing, and a scale of size / 0 means nothing either.
    if (textureSize.x != 0 && textureSize.y != 0)
        sprite.setScale(facing * size.x / static_cast<float>(textureSize.x), size.y / static_cast<float>(textureSize.y));
    target->draw(sprite, sf::RenderStates::Default);
}
