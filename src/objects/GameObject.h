#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>

// A named rectangle in the world with a position (of its pivot), velocity,
// size, pivot and rotation, pictured by a texture it owns.
class GameObject {
public:
    GameObject();
    GameObject(std::string name, sf::Vector2f size, sf::Vector2f position, sf::Vector2f origin,
        std::string textureFileName);
    GameObject(const GameObject& other);
    // Copies the texture's pixels; the sprite is rebound to this object's own
    // texture, never left on the source's.
    GameObject& operator=(const GameObject& other);

    virtual void loadTexture();
    virtual void applyVelocity();
    virtual void deactivate();
    virtual void draw(sf::RenderTarget* target);

    sf::Vector2f getTopLeft() const;
    sf::Vector2f getTopRight() const;
    sf::Vector2f getBottomLeft() const;
    sf::Vector2f getBottomRight() const;
    sf::Vector2f getCenter() const;
    sf::FloatRect getBounds() const;

    std::string getName() const;
    sf::Vector2f getPosition() const;
    sf::Vector2f getVelocity() const;
    sf::Vector2f getSize() const;
    sf::Vector2f getOrigin() const;
    sf::Sprite* getSprite();
    sf::Texture* getTexture();
    bool isActive() const;

    void setPosition(sf::Vector2f position);
    void setVelocity(sf::Vector2f velocity);
    void setRotation(float radians);
    // The picture loadTexture reads.
    const std::string& getTextureFileName() const;
    void setTextureFileName(std::string fileName);

protected:
    // World position of a point given in the unrotated rectangle's own pixels.
    sf::Vector2f corner(sf::Vector2f local) const;

public:
    std::string name;
    sf::Vector2f position;
    sf::Vector2f velocity;
    sf::Vector2f size;
    sf::Vector2f origin; // pivot, in pixels from the rectangle's top-left corner
    sf::Texture texture;
    sf::Sprite sprite;
    float rotation = 0; // radians, clockwise on screen
    bool active = true;
    std::string textureFileName;
};
