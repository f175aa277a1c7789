#pragma once

#include "objects/ContactRecord.h"
#include "objects/Controller.h"
#include "objects/GameObject.h"
#include "objects/KeyboardController.h"
#include "objects/Side.h"

#include <array>

class Level;

// A GameObject that moves through the tile grid under its own acceleration
// and is stopped by solid blocks and one-way platforms.
class SolidObject : public GameObject {
public:
    static constexpr int maxContacts = 8;

    SolidObject();
    SolidObject(std::string name, sf::Vector2f size, sf::Vector2f acceleration, sf::Vector2f position,
        sf::Vector2f origin, std::string textureFileName);

    void draw(sf::RenderTarget* target) override;
    virtual void update(Level& level);
    virtual void onBlocked(int side);
    virtual void onContact(int x, int y, const LevelBlock& block, int side);

    void moveAndCollide(Level& level, sf::Vector2f delta);
    void resetContacts();
    ContactRecord getContact(int side) const;
    bool isOnGround() const;
    bool isBlockedDown() const;
    bool isBlockedLeft() const;
    bool isBlockedRight() const;
    bool isBlockedUp() const;
    sf::FloatRect getLastBounds() const;

    // The keys this object's updates read: the keyboard's unless handed
    // others, which must outlive their use.
    void useController(const Controller& controller) { keys = &controller; }
    const Controller& controller() const { return *keys; }
    // Whether the last update moved the object: in step mode only one that
    // saw a fresh press of the step key does.
    bool movedInLastUpdate() const { return moved; }

    // The step key as the last update of any SolidObject that read it saw it
    // (a replayed update reads none): step mode advances once per fresh
    // press, not once per update the key is held.
    static bool stepKeyWasDown;

    bool stepMode = false;
    sf::Vector2f acceleration;
    sf::Vector2f lastPosition;
    bool blockedLeft = false;
    bool blockedRight = false;
    bool blockedDown = false;
    bool blockedUp = false;
    std::array<ContactRecord, maxContacts> contacts;

private:
    const Controller* keys = &KeyboardController::keyboard();
    bool moved = false;
};
