#pragma once

#include "editor/LevelListener.h"
#include "level/CellNames.h"
#include "objects/Walker.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

class Level;
class Player;

// The things of a level as one run meets them: the spikes, gems,
// checkpoints, walkers and springs its cells name (CellNames::things), with
// what the run has done to them (gems taken, checkpoints reached, walkers
// walked and stomped). Built from the level's cells and kept as the level
// document tells its changes: a thing painted in is there at once, fresh, and
// an erased one goes. What a run does to them is the run's alone; the level
// is never changed.
//
// Walkers move only near the player: one whose box lies within `nearCells`
// cells of the player's on both axes walks; any other stands where it is (at
// its cell until the player first comes near). Nearness is the player's box,
// which the level and the updates alone decide, never the view: a walker's
// place is a function of the level and the updates since the run started,
// and the same keys give the same walkers whatever the window showed. A copy
// (the ghost's) goes on by itself exactly as the original would.
class LevelThings final : public LevelListener {
public:
    // A walker is moved while the player is within this many cells of it:
    // more than half a window of 2048 x 2048 pixels at zoom 1, so that none
    // the window shows at zoom 1 stands still.
    static constexpr int nearCells = 32;
    // The speeds (pixels an update; up is negative) a stomp bounces the
    // player with, and a spring throws it with: about three times a jump's height.
    static constexpr float stompBounce = -8;
    static constexpr float springThrow = -17.5f;

    // What one update did, for the game's sounds and lines.
    struct Events {
        bool hurt = false;
        bool gem = false;
        std::optional<sf::Vector2i> checkpoint; // newly the place to come back to
        bool stomp = false;
        bool spring = false;
        bool fellToCheckpoint = false;
        bool any() const { return hurt || gem || checkpoint || stomp || spring || fellToCheckpoint; }
    };

    // A cell whose picture the run shows otherwise than the level has it: a
    // taken gem's and a walker's own cell show none (the walker is drawn
    // where it is), a reached checkpoint the picture right of its own.
    struct CellPicture {
        sf::Vector2i cell;
        sf::Vector2i picture; // (0, 0): none
    };
    // A walker as it is drawn: its box's top-left and its cell's picture.
    struct WalkerPicture {
        sf::Vector2f position;
        sf::Vector2i picture;
    };

    // Reads the things of `level`, which outlives it: the document's, or the one a replay plays on.
    explicit LevelThings(const Level& level);

    // Every thing as at a run's start: gems back, no checkpoint, walkers at
    // their cells, each facing the start (`start`: the player's place there).
    void reset(sf::Vector2f start);

    // After one update of the player's movement: when it moved (step mode
    // may have held it), the walkers near it move too, then what it touches
    // acts on it (a hurt puts it back at the last checkpoint or `start`, at
    // rest; a stomp bounces it; a spring throws it), and a player fallen out
    // of the level after a checkpoint goes back to it. An update that did not
    // move the player changes nothing.
    Events update(Player& player, Level& level, bool moved, sf::Vector2f start);

    // What a run has done to the things, the level aside: the gems taken,
    // the checkpoints reached, the walkers as they are. Put back into these
    // things or a copy of them, on the level as it was, the run goes on from
    // there: what a search keeps of each place it reaches.
    class RunState;
    RunState runState() const;
    void resume(const RunState& state);
    // The checkpoint a hurt player comes back to and which walkers are
    // defeated, as one number: what tells two runs' things apart for what
    // can still happen in them, but for where the walkers are.
    std::uint64_t outcomeDigest() const;

    // Where a hurt or fallen player goes back to: the last checkpoint
    // reached (placed as at a start cell), else `start`.
    sf::Vector2f comebackPlace(sf::Vector2f playerSize, sf::Vector2f start) const;
    std::optional<sf::Vector2i> checkpoint() const { return current; }
    int gems() const { return static_cast<int>(gemCells.size()); }
    int gemsTaken() const { return static_cast<int>(taken.size()); }
    int walkers() const { return static_cast<int>(walking.size()); }
    int walkersDefeated() const;
    // Where walker `index` is (its box's top-left), and whether it was stomped.
    sf::Vector2f walkerPosition(int index) const { return walking[static_cast<std::size_t>(index)].state.position; }
    bool walkerDefeated(int index) const { return walking[static_cast<std::size_t>(index)].defeated; }

    // The cells pictured otherwise than the level has them, row by row from
    // the top and each row from the left; and a count that changes whenever they do.
    const std::vector<CellPicture>& changedPictures() const;
    std::uint64_t picturesRevision() const { return revision; }
    // The walkers not defeated whose box meets `area` (world pixels).
    void walkersIn(const sf::FloatRect& area, std::vector<WalkerPicture>& out) const;

    // Whether a box has fallen so far below the level that nothing can bring it back.
    static bool fellOut(const sf::FloatRect& box, const Level& level);
    static constexpr float fallOutDistance = 480;

    void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override;
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;
    // A change beside the game: the cells it gives or takes things are
    // found there, so that landing it looks at those alone.
    void prepareCells(const Level& after, const ChangedCells& cells) override;
    void prepareResized(const Level& after, sf::Vector2i shift) override;
    void prepareReplaced(const Level& after) override;
    void unprepare() override { prepared.reset(); }

private:
    // A cell as a key that sorts row by row from the top, each row from the left.
    using Key = std::uint64_t;
    static Key keyOf(sf::Vector2i cell);
    static sf::Vector2i cellOf(Key key);

    struct WalkerEntry {
        Key home;
        sf::Vector2i picture;
        Walker::State state;
        bool defeated = false;
    };

    void findAll();
    // The cells of `level` that hold a thing, row by row from the top.
    static std::vector<sf::Vector2i> thingCellsOf(const Level& level);
    // Whether a cell's change may give or take a thing: it holds one now, or `after` gives it one.
    bool mayChangeThings(const Level& after, sf::Vector2i cell) const;
    // A cell's thing goes, or comes as the level has it now, fresh; true when there was one.
    bool forget(Key key);
    bool learn(sf::Vector2i cell);
    WalkerEntry freshWalker(sf::Vector2i cell) const;
    void moveWalkersNear(const Player& player, Level& level);
    void touchCells(Player& player, const Level& level, Events& events);
    void touchWalkers(Player& player, Events& events, bool& hurt);
    void changed() { ++revision; }

    const Level& level;
    sf::Vector2f startPlace; // the player's start, which a fresh walker faces
    std::set<Key> gemCells;
    std::set<Key> taken;
    std::set<Key> checkpointCells;
    std::set<Key> reached;
    std::optional<sf::Vector2i> current;
    std::vector<WalkerEntry> walking;
    Walker mover{sf::Vector2f(0, 0), false}; // the body each walker near the player is moved through
    std::vector<sf::Vector2f> walkerPlaces; // each walker's top-left, in order: scanned every update
    std::map<Key, std::size_t> walkerAtHome;
    std::uint64_t revision = 0;
    // Until a change made beside the game lands: the cells it changes that
    // may give or take things (cells), or every thing's cell after it (a
    // resize, a grid replaced). Made there from what the document's changes
    // alone change. A copy (the ghost's, made while it is being made) is
    // told nothing by the document and takes none of it.
    struct Prepared : std::optional<std::vector<sf::Vector2i>> {
        Prepared() = default;
        Prepared(const Prepared&) : optional() {}
        Prepared& operator=(const Prepared&) { return *this; }
        using optional::operator=;
    };
    Prepared prepared;
    mutable std::vector<CellPicture> pictures;
    mutable std::uint64_t picturesMadeAt = ~std::uint64_t(0);

public:
    class RunState {
    private:
        friend class LevelThings;
        std::set<Key> taken;
        std::set<Key> reached;
        std::optional<sf::Vector2i> current;
        std::vector<WalkerEntry> walking;
    };
};
