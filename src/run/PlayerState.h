#pragma once

#include "objects/ContactRecord.h"
#include "objects/SolidObject.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <optional>
#include <string>

class Player;

// Everything of a player that its next updates read: where it is and how
// it moves, what it touched last, how it faces and where its jumps and spin
// are. Taken when a run starts and put into the ghost, it starts the replay
// exactly where the run started; its text keeps every float's bits.
struct PlayerState {
    sf::Vector2f position;
    sf::Vector2f velocity;
    sf::Vector2f lastPosition;
    bool blockedLeft = false;
    bool blockedRight = false;
    bool blockedDown = false;
    bool blockedUp = false;
    std::array<ContactRecord, SolidObject::maxContacts> contacts;
    bool facingLeft = false;
    bool doubleJumpUsed = false;
    bool spinning = false;
    float spinAngle = 0;

    static PlayerState of(const Player& player);
    void applyTo(Player& player) const;

    // One line without spaces at its ends; fromText takes it back, or
    // nothing from a line that is not one.
    std::string text() const;
    static std::optional<PlayerState> fromText(const std::string& text);
};
