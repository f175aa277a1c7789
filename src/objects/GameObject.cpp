/*
 * Keeps a rectangle's place, motion and picture, and works out where its corners fall in the
 * world. The position is that of the pivot, so the corners, centre, bounds and drawing all start
 * from position minus origin, or go through corner() once the object is rotated. The sprite points
 * at the object's own texture, which loadTexture() fills from the stored file name; draw() sets
 * the sprite's placement afresh from the fields each time.
 */
#include "objects/GameObject.h"

#include "framework/EscapedText.h"

#include <SFML/Graphics/RenderStates.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

GameObject::GameObject() = default;

GameObject::GameObject(std::string name, sf::Vector2f size, sf::Vector2f position, sf::Vector2f origin,
    std::string textureFileName)
    : name(std::move(name)), position(position), size(size), origin(origin),
      textureFileName(std::move(textureFileName))
{
}

// Members start out default-constructed and assignment fills them, so the rebinding of the sprite
// is written in one place.
GameObject::GameObject(const GameObject& other)
{
    *this = other;
}

GameObject& GameObject::operator=(const GameObject& other)
{
    if (this == &other)
        return *this;
    name = other.name;
    position = other.position;
    velocity = other.velocity;
    size = other.size;
    origin = other.origin;
    texture = other.texture;
    sprite = other.sprite;
    // sf::Sprite keeps a plain pointer: a copied sprite would still show the
    // other object's texture, and dangle once that object is gone.
    if (other.sprite.getTexture())
        sprite.setTexture(texture);
    rotation = other.rotation;
    active = other.active;
    textureFileName = other.textureFileName;
    return *this;
}

void GameObject::loadTexture()
{
    // An object without a file name has no picture to load; its texture and sprite stay as they
    // are.
    if (textureFileName.empty())
        return;
    if (!texture.loadFromFile(textureFileName, sf::IntRect())) {
        std::cout << "Could not load file: '" << EscapedText::of(textureFileName) << "'." << std::flush;
        return;
    }
    sprite.setTexture(texture);
}

void GameObject::applyVelocity()
{
    // Velocity is a distance per call; no elapsed time enters into it.
    position += velocity;
}

void GameObject::deactivate()
{
    active = false;
}

void GameObject::draw(sf::RenderTarget* target)
{
    // The sprite is placed at the already rotated top-left corner and turned about that point,
    // which matches turning the rectangle about its pivot as long as the sprite's own origin is
    // left at zero.
    sprite.setPosition(getTopLeft());
    // SFML takes degrees here: a rotation of 1.5708 becomes about 90.
    sprite.setRotation(static_cast<float>(static_cast<double>(rotation * 180.f) / 3.14159265359));
    const sf::Vector2u textureSize = texture.getSize();
    // Without a picture the sprite draws nothing, and a scale of size / 0 means nothing either.
    if (textureSize.x != 0 && textureSize.y != 0)
        sprite.setScale(size.x / static_cast<float>(textureSize.x), size.y / static_cast<float>(textureSize.y));
    target->draw(sprite, sf::RenderStates::Default);
}

sf::Vector2f GameObject::corner(sf::Vector2f local) const
{
    // Skips the trigonometry, so unrotated objects get no rounding from it.
    if (rotation == 0)
        return position - origin + local;

    const sf::Vector2f d = local - origin;
    const double theta = rotation;
    const double quarterTurn = 1.57079632679;
    // These are the directions of the rectangle's own x and y axes after the turn. For a quarter
    // turn with position (100, 100) and origin (0, 0), the local point (20, 0) lands at about
    // (100, 120): clockwise, as y grows downwards.
    const sf::Vector2f a(static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta)));
    const sf::Vector2f b(static_cast<float>(std::cos(theta + quarterTurn)),
        static_cast<float>(std::sin(theta + quarterTurn)));
    return position + a * d.x + b * d.y;
}

sf::Vector2f GameObject::getTopLeft() const
{
    return corner({0, 0});
}

sf::Vector2f GameObject::getTopRight() const
{
    return corner({size.x, 0});
}

sf::Vector2f GameObject::getBottomLeft() const
{
    return corner({0, size.y});
}

sf::Vector2f GameObject::getBottomRight() const
{
    return corner({size.x, size.y});
}

sf::Vector2f GameObject::getCenter() const
{
    if (rotation == 0)
        return position - origin + sf::Vector2f(size.x / 2, size.y / 2);
    // Turning keeps the rectangle symmetrical, so the mean of its corners is still its centre.
    return (getTopLeft() + getTopRight() + getBottomLeft() + getBottomRight()) / 4.f;
}

sf::FloatRect GameObject::getBounds() const
{
    if (rotation == 0) {
        const sf::Vector2f topLeft = position - origin;
        return sf::FloatRect(topLeft.x, topLeft.y, size.x, size.y);
    }
    // The upright box around the turned corners: a 20 by 10 rectangle after a quarter turn gives
    // one about 10 wide and 20 high.
    const sf::Vector2f corners[] = {getTopLeft(), getTopRight(), getBottomLeft(), getBottomRight()};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const sf::Vector2f& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return sf::FloatRect(left, top, right - left, bottom - top);
}

std::string GameObject::getName() const
{
    return name;
}

sf::Vector2f GameObject::getPosition() const
{
    return position;
}

sf::Vector2f GameObject::getVelocity() const
{
    return velocity;
}

sf::Vector2f GameObject::getSize() const
{
    return size;
}

sf::Vector2f GameObject::getOrigin() const
{
    return origin;
}

sf::Sprite* GameObject::getSprite()
{
    // Points into this object, so it is valid only while the object lives; position and rotation
    // set through it are overwritten by draw().
    return &sprite;
}

sf::Texture* GameObject::getTexture()
{
    return &texture;
}

bool GameObject::isActive() const
{
    return active;
}

void GameObject::setPosition(sf::Vector2f newPosition)
{
    // Moves the pivot, not the top-left corner: with origin (16, 32), a position of (100, 100)
    // puts an unrotated top-left at (84, 68).
    position = newPosition;
}

void GameObject::setVelocity(sf::Vector2f newVelocity)
{
    velocity = newVelocity;
}

void GameObject::setRotation(float radians)
{
    rotation = radians;
}

const std::string& GameObject::getTextureFileName() const
{
    return textureFileName;
}

void GameObject::setTextureFileName(std::string fileName)
{
    // The picture changes only when loadTexture() is next called.
    textureFileName = std::move(fileName);
}
