#pragma once

#include "objects/Player.h"
#include "run/LevelThings.h"
#include "run/RunRecording.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <optional>

class Level;

// The best run played again beside the player: a player of its own, put
// where the run started and moved, update by update, by what the run's
// player took, through the same movement code, among a copy of the level's
// things of its own (never drawn), so it goes exactly where the run went.
// Drawn as a translucent copy of the player's picture.
class Ghost {
public:
    // Half see-through: the level shows through it, and the player stays the one to watch.
    static constexpr sf::Uint8 alpha = 128;

    // Takes the player's picture; until a replay starts there is nothing to show.
    void lookLike(const Player& player);
    // Starts the replay from the run's first update, among a copy of
    // `things` as they are at the run's start (`start`: the player's place there).
    void replay(const RunRecording& run, const LevelThings& things, sf::Vector2f start);
    void stop();
    // One update of the replay; after the run's last it stops.
    void step(Level& level, sf::Vector2f start);
    bool moving() const { return next >= 0; }
    const Player& body() const { return player; }

    // Moves a player one update by what a run took in it: the jumps its
    // Space presses made, then its update with those keys and step mode's
    // verdict. The step key's state that the game's own player goes by is not touched.
    static void play(Player& player, Level& level, const RunInput& input);
    // The same, then the things' part of the update (`start`: where a hurt player goes back to).
    static LevelThings::Events play(
        Player& player, LevelThings& things, Level& level, const RunInput& input, sf::Vector2f start);

    void draw(sf::RenderTarget& target);

private:
    Player player{sf::Vector2f(0, 0)}; // a player's size and gravity even before it takes a picture
    RunRecording recording;
    std::optional<LevelThings> things; // the replay's own, from the run's start
    int next = -1; // the next update to play; -1 when not replaying
};
