#pragma once

#include "run/HeldKeys.h"
#include "run/LevelRun.h"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>

class Level;
class Player;
class SoundEffects;

// The play side of the game: the player's movement through the level with
// the keys held in each update, the run against the clock that it is in and
// the best run's ghost, the things the run meets, the sounds of its
// movement, the start and the rule that brings a player fallen out of the
// level back to it. It works on the game's own player and level, and plays
// through the game's sound.
class PlaySession {
public:
    // How far the player's box may fall below the level's bottom edge before
    // nothing can bring it back: a window's height at the game's own size,
    // fixed whatever the window shows.
    static constexpr float fallOutDistance = LevelThings::fallOutDistance;
    // Where the player starts on a level without a start cell.
    static const sf::Vector2f fallbackStart;

    // The player, the level and the sound outlive the session; the run's
    // lines go to `out`.
    PlaySession(Player& player, Level& level, SoundEffects& sounds, std::ostream& out = std::cout);
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    LevelRun& run() { return timedRun; }
    const LevelRun& run() const { return timedRun; }
    const LevelThings& things() const { return timedRun.things(); }
    // What else goes back with the player each time it is put at the start
    // (the game's camera, which follows it again).
    void whenPutAtStart(std::function<void()> action) { putAtStartAction = std::move(action); }

    // A route found for the level, shown as a ghost of its own from the
    // start, at once and again each time it has reached the goal, until the
    // level is edited.
    void showRoute(const RunRecording& route);
    Ghost& routeGhost() { return route; }

    // The top-left of the player's box at the start: the level's first start cell's.
    sf::Vector2f startPosition() const;
    // R, a fall out of the level: the player at the start, at rest, the
    // things as the level has them; the next movement key starts a run.
    void putPlayerAtStart();
    // Every event goes to the player: a Space press jumps, with its sound, and may start a run.
    void handleEvent(const sf::Event& event);
    // One update of play: the player moves by the keys held now, within the
    // run it is in, which keeps what it moved by and moves the ghost, and
    // meets the things; then a player fallen out of the level goes back to
    // the checkpoint it reached, else to the start, and says so unless it
    // said so already with nothing stood on and the level unchanged since.
    void update();

private:
    // A movement key: a run starts, from the start when the last one has just ended.
    void beginRunIfDue();
    void movePlayer();
    // What the things did to the player in this update, heard and said.
    void tell(const LevelThings::Events& events);
    // Whether a fall out of the level is to be said (and heard) this time; it is, from now, said.
    bool fallOutToBeSaid();
    bool playerFellOut() const;

    Player& player;
    Level& level;
    SoundEffects& sounds;
    std::ostream& out;
    LevelRun timedRun; // against the clock, from the start to a goal
    HeldKeys held;     // what the player's update reads: the keys as they were at its start
    std::function<void()> putAtStartAction;
    Ghost route; // a found route's, beside whatever run there is
    std::optional<RunRecording> shownRoute;
    std::uint64_t editsAtRoute = 0;
    // The level's edits when the fall out was last said, until the player stands on something.
    std::optional<std::uint64_t> fallOutSaid;
};
