/*
 * Holds the state of one run's gems, checkpoints and walkers and lets them, with spikes and
 * springs, act on the player. update() moves the walkers near the player, then looks at the cells
 * and walkers touched, and last sets the player's place and speed. A walker lives in three
 * containers that have to change together: `walking` and `walkerPlaces` share an index, and
 * `walkerAtHome` maps its cell's key to that index. A change of the level may be prepared
 * beforehand as a list of cells, which the landing call uses up instead of scanning. Whatever
 * alters the look of a cell calls changed(), since changedPictures() rebuilds its list by that
 * revision.
 */
#include "run/LevelThings.h"

#include "level/Level.h"
#include "objects/Player.h"
#include "run/LevelMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
using Thing = CellNames::Thing;

std::optional<Thing> thingOf(const LevelBlock& block)
{
    return CellNames::thingNamed(block.name);
}

// Whether two boxes overlap by more than an edge or a corner point.
bool overlap(const sf::FloatRect& a, const sf::FloatRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

// Widened before multiplying, so that a far cell does not overflow an int. levelResized() passes a
// shift through here too, which may be negative.
sf::Vector2f cellCorner(sf::Vector2i cell)
{
    return sf::Vector2f(static_cast<float>(static_cast<std::int64_t>(cell.x) * Level::tileSize),
        static_cast<float>(static_cast<std::int64_t>(cell.y) * Level::tileSize));
}
}

LevelThings::LevelThings(const Level& level) : level(level)
{
    findAll();
}

// The row fills the high 32 bits and the column the low ones: cell (3, 2) gives 2 * 4294967296 + 3
// = 8589934595. Going through 32 unsigned bits keeps a negative column from spilling into the row;
// cellOf() turns such a key back into the same cell.
LevelThings::Key LevelThings::keyOf(sf::Vector2i cell)
{
    return (static_cast<Key>(static_cast<std::uint32_t>(cell.y)) << 32) | static_cast<std::uint32_t>(cell.x);
}

sf::Vector2i LevelThings::cellOf(Key key)
{
    return sf::Vector2i(static_cast<int>(static_cast<std::uint32_t>(key)), static_cast<int>(key >> 32));
}

void LevelThings::reset(sf::Vector2f start)
{
    // Set before the walkers are made anew, as freshWalker() turns them by it.
    startPlace = start;
    // Only gems and checkpoints change how cells look; the walkers are drawn where they are.
    if (!taken.empty() || !reached.empty())
        changed();
    taken.clear();
    reached.clear();
    current.reset();
    // Each walker keeps its index, so `walkerAtHome` stays right; a defeated one is replaced by a
    // fresh entry and is back.
    for (std::size_t i = 0; i < walking.size(); ++i) {
        walking[i] = freshWalker(cellOf(walking[i].home));
        walkerPlaces[i] = walking[i].state.position;
    }
}

LevelThings::WalkerEntry LevelThings::freshWalker(sf::Vector2i cell) const
{
    const LevelBlock& block = level.cellAt(cell.x, cell.y);
    const sf::Vector2f corner = cellCorner(cell);
    Walker::State standing;
    standing.position = corner;
    standing.lastPosition = corner;
    // Toward the start: with the start at x 64 and the cell at x 320 it walks left. At equal x it
    // walks right.
    standing.walksLeft = startPlace.x < corner.x;
    return WalkerEntry{keyOf(cell), sf::Vector2i(block.tileX, block.tileY), standing};
}

// A hurt outranks the rest: the player is put back and the update ends before a bounce, a spring
// or a fall is looked at, though a stomp of the same update is still reported.
LevelThings::Events LevelThings::update(Player& player, Level& playedOn, bool moved, sf::Vector2f start)
{
    Events events;
    if (!moved)
        return events;
    moveWalkersNear(player, playedOn);
    touchCells(player, playedOn, events);
    bool hurt = events.hurt;
    touchWalkers(player, events, hurt);
    // Asked for after touchCells(), so a checkpoint touched in the very update that hurts the
    // player is already the place to come back to.
    const sf::Vector2f place = comebackPlace(player.getSize(), start);
    if (hurt) {
        events.hurt = true;
        player.setPosition(place);
        player.setVelocity(sf::Vector2f(0, 0));
        return events;
    }
    if (events.stomp)
        player.velocity.y = stompBounce;
    // A spring carries the player as a block does; one it has landed on throws it.
    for (const ContactRecord& contact : player.contacts) {
        // The first invalid record ends the list; valid ones are expected at the front.
        if (!contact.isValid())
            break;
        // A player moving up is not thrown, so a stomp's bounce, which has just made the speed
        // negative, wins over a spring in the same update.
        if (contact.side == Down && thingOf(contact.block) == Thing::Spring && player.velocity.y >= 0) {
            player.velocity.y = springThrow;
            events.spring = true;
        }
    }
    // Without a checkpoint the fall is left alone here, and no event tells of it.
    if (current && fellOut(player.getBounds(), playedOn)) {
        player.setPosition(place);
        player.setVelocity(sf::Vector2f(0, 0));
        events.fellToCheckpoint = true;
    }
    return events;
}

void LevelThings::moveWalkersNear(const Player& player, Level& playedOn)
{
    const sf::FloatRect box = player.getBounds();
    const float reach = static_cast<float>(nearCells * Level::tileSize);
    // Tested against a walker's top-left corner, so the left and top reach out by a further
    // walker's side: a walker there is as near as its right or bottom edge. On the right and
    // bottom the added side just makes up for the moved origin.
    const sf::FloatRect near(box.left - reach - Walker::side, box.top - reach - Walker::side,
        box.width + 2 * reach + Walker::side, box.height + 2 * reach + Walker::side);
    for (std::size_t i = 0; i < walking.size(); ++i) {
        // The compact places first: most walkers of a large level are far away.
        const sf::Vector2f at = walkerPlaces[i];
        if (at.x < near.left || at.y < near.top || at.x > near.left + near.width || at.y > near.top + near.height)
            continue;
        WalkerEntry& walker = walking[i];
        if (walker.defeated)
            continue;
        // One body serves all walkers in turn: it takes on the entry's state, walks, and gives the
        // state back. The compact place has to follow, as the touching and the drawing read it
        // instead of the entry.
        mover.setState(walker.state);
        mover.walk(playedOn);
        walker.state = mover.state();
        walkerPlaces[i] = walker.state.position;
    }
}

// Cells are read from the level played on, while what was taken or reached is kept here by key. A
// gem counts at its first touch. A checkpoint changes its picture once but becomes current again
// whenever the player returns from another: touching A, B and A gives three events and two picture
// changes.
void LevelThings::touchCells(Player& player, const Level& playedOn, Events& events)
{
    const CellRect cells = LevelMarks::touchedCells(playedOn, player.getBounds());
    for (int y = cells.origin.y; y < cells.end().y; ++y)
        for (int x = cells.origin.x; x < cells.end().x; ++x) {
            const std::optional<Thing> thing = thingOf(playedOn.cellAt(x, y));
            if (!thing)
                continue;
            const Key key = keyOf({x, y});
            switch (*thing) {
            case Thing::Spikes: events.hurt = true; break;
            case Thing::Gem:
                if (taken.insert(key).second) {
                    events.gem = true;
                    changed();
                }
                break;
            case Thing::Checkpoint:
                if (reached.insert(key).second)
                    changed();
                if (current != sf::Vector2i(x, y)) {
                    current = sf::Vector2i(x, y);
                    events.checkpoint = current;
                }
                break;
            // A walker's cell is just where it starts, and touchWalkers() deals with its body;
            // springs act through the player's contacts in update().
            case Thing::Walker:
            case Thing::Spring: break;
            }
        }
}

// Goes through all walkers even after a hurt, so one update may defeat one walker and be hurt by
// another; update() then lets the hurt win.
void LevelThings::touchWalkers(Player& player, Events& events, bool& hurt)
{
    const sf::FloatRect box = player.getBounds();
    const sf::FloatRect before = player.getLastBounds();
    const float reach = static_cast<float>(Level::tileSize);
    for (std::size_t i = 0; i < walking.size(); ++i) {
        const sf::Vector2f at = walkerPlaces[i];
        // Only a walker within a cell of the player can touch it.
        if (std::abs(at.x - box.left) > reach + box.width || std::abs(at.y - box.top) > reach + box.height)
            continue;
        WalkerEntry& walker = walking[i];
        if (walker.defeated || !overlap(box, sf::FloatRect(at, sf::Vector2f(Walker::side, Walker::side))))
            continue;
        // Landed on from above: the player's feet were no lower than its top before this update
        // (a walker never rises, so a player that overlaps it now came down onto it).
        const float topBefore = walker.state.lastPosition.y;
        // y grows downward: feet at 96 before the update and a walker's top at 100 make a stomp,
        // feet at 104 a hurt. Equal heights are a stomp.
        if (before.top + before.height <= topBefore) {
            walker.defeated = true;
            events.stomp = true;
        } else {
            hurt = true;
        }
    }
}

LevelThings::RunState LevelThings::runState() const
{
    RunState state;
    state.taken = taken;
    state.reached = reached;
    state.current = current;
    state.walking = walking;
    return state;
}

// `walkerAtHome` and the start place are not part of a RunState, so the state has to come from
// things with the same walkers in the same order, or the indices would point at the wrong ones.
void LevelThings::resume(const RunState& state)
{
    if (taken != state.taken || reached != state.reached)
        changed();
    taken = state.taken;
    reached = state.reached;
    current = state.current;
    walking = state.walking;
    // The compact places are not kept in the state either and are made again from the walkers.
    walkerPlaces.resize(walking.size());
    for (std::size_t i = 0; i < walking.size(); ++i)
        walkerPlaces[i] = walking[i].state.position;
}

std::uint64_t LevelThings::outcomeDigest() const
{
    // FNV-1a over the checkpoint's cell and one bit a walker.
    std::uint64_t digest = 1469598103934665603ull;
    const auto add = [&digest](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            digest ^= (value >> (8 * byte)) & 0xff;
            digest *= 1099511628211ull;
        }
    };
    // The 1 added tells a checkpoint in cell (0, 0), whose key is 0, from no checkpoint.
    add(current ? keyOf(*current) + 1 : 0);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < walking.size(); ++i) {
        // The walkers' order matters: of three with the second defeated, the bits are 010, so 2.
        // Each full 64 are added and the bits start over; two digests compare well just when both
        // lists have the same order.
        bits = (bits << 1) | (walking[i].defeated ? 1 : 0);
        if (i % 64 == 63) {
            add(bits);
            bits = 0;
        }
    }
    add(bits);
    return digest;
}

sf::Vector2f LevelThings::comebackPlace(sf::Vector2f playerSize, sf::Vector2f start) const
{
    if (!current)
        return start;
    return LevelMarks::placeAt(level, *current, playerSize);
}

int LevelThings::walkersDefeated() const
{
    return static_cast<int>(
        std::count_if(walking.begin(), walking.end(), [](const WalkerEntry& walker) { return walker.defeated; }));
}

// Rebuilt when the revision has moved since the last call; picturesMadeAt starts at the largest
// value, so the first call builds it. The reference is to the cached list, whose contents a later
// rebuild replaces.
const std::vector<LevelThings::CellPicture>& LevelThings::changedPictures() const
{
    if (picturesMadeAt == revision)
        return pictures;
    pictures.clear();
    std::vector<std::pair<Key, sf::Vector2i>> all;
    for (const Key key : taken)
        all.emplace_back(key, sf::Vector2i(0, 0));
    // Defeated walkers are included, so a stomped walker's cell stays blank instead of showing its
    // picture again.
    for (const WalkerEntry& walker : walking)
        all.emplace_back(walker.home, sf::Vector2i(0, 0));
    for (const Key key : reached) {
        const sf::Vector2i cell = cellOf(key);
        const LevelBlock& block = level.cellAt(cell.x, cell.y);
        all.emplace_back(key, sf::Vector2i(block.tileX + 1, block.tileY));
    }
    // The three groups were appended one after another; sorting by key gives the row by row order
    // that the header promises.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, picture] : all)
        pictures.push_back(CellPicture{cellOf(key), picture});
    picturesMadeAt = revision;
    return pictures;
}

// Adds to `out` without clearing it. Boxes that just meet the area's edge are included.
void LevelThings::walkersIn(const sf::FloatRect& area, std::vector<WalkerPicture>& out) const
{
    for (std::size_t i = 0; i < walking.size(); ++i) {
        const sf::Vector2f at = walkerPlaces[i];
        if (at.x + Walker::side < area.left || at.y + Walker::side < area.top || at.x > area.left + area.width
            || at.y > area.top + area.height || walking[i].defeated)
            continue;
        out.push_back(WalkerPicture{at, walking[i].picture});
    }
}

bool LevelThings::fellOut(const sf::FloatRect& box, const Level& level)
{
    const float levelBottom = static_cast<float>(static_cast<std::int64_t>(level.height) * Level::tileSize);
    // Measured from the box's top: with the level's bottom at 640, a top at 1120 is not yet out,
    // and one at 1121 is.
    return box.top - levelBottom > fallOutDistance;
}

// Starts the things over and loses what the run did, which levelResized() therefore saves first.
// The level must already be in its new form, as learn() reads the cells from it.
void LevelThings::findAll()
{
    gemCells.clear();
    taken.clear();
    checkpointCells.clear();
    reached.clear();
    current.reset();
    walking.clear();
    walkerPlaces.clear();
    walkerAtHome.clear();
    const std::vector<sf::Vector2i> cells = prepared ? std::move(*prepared) : thingCellsOf(level);
    // A moved-from optional still counts as filled, so without this the next change would take an
    // empty list for a prepared one.
    prepared.reset();
    for (const sf::Vector2i cell : cells)
        learn(cell);
    changed();
}

// The scan order is also the order in which findAll() numbers the walkers, so the same level gives
// the same indices.
std::vector<sf::Vector2i> LevelThings::thingCellsOf(const Level& level)
{
    std::vector<sf::Vector2i> cells;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (thingOf(level.cellAt(x, y)))
                cells.emplace_back(x, y);
    return cells;
}

// Reads none of the sets that a run alters, as a run may go on while the change is prepared.
// Spikes and springs are not kept, so erasing one does not count here.
bool LevelThings::mayChangeThings(const Level& after, sf::Vector2i cell) const
{
    // What forget() looks at: the gems, checkpoints and walkers kept; taken
    // gems and reached checkpoints are among them.
    const Key key = keyOf(cell);
    return gemCells.count(key) != 0 || checkpointCells.count(key) != 0 || walkerAtHome.count(key) != 0
        || thingOf(after.cellAt(cell.x, cell.y));
}

void LevelThings::prepareCells(const Level& after, const ChangedCells& cells)
{
    std::vector<sf::Vector2i> found;
    cells([&](sf::Vector2i cell) {
        // The bounds come first: mayChangeThings() reads the cell from `after`.
        if (cell.x >= 0 && cell.y >= 0 && cell.x < after.width && cell.y < after.height && mayChangeThings(after, cell))
            found.push_back(cell);
    });
    prepared = std::move(found);
}

void LevelThings::prepareResized(const Level& after, sf::Vector2i)
{
    prepared = thingCellsOf(after);
}

void LevelThings::prepareReplaced(const Level& after)
{
    prepared = thingCellsOf(after);
}

bool LevelThings::forget(Key key)
{
    bool was = gemCells.erase(key) + checkpointCells.erase(key) > 0;
    taken.erase(key);
    reached.erase(key);
    if (current && keyOf(*current) == key)
        current.reset();
    const auto walker = walkerAtHome.find(key);
    if (walker == walkerAtHome.end())
        return was;
    // The last walker takes the place of the one that goes.
    const std::size_t index = walker->second;
    walkerAtHome.erase(walker);
    // With walkers A, B and C at 0, 1 and 2, forgetting A moves C to 0 and leaves C, B; C's index
    // is corrected to match. When the last one goes, nothing has to move.
    if (index + 1 != walking.size()) {
        walking[index] = std::move(walking.back());
        walkerPlaces[index] = walkerPlaces.back();
        walkerAtHome[walking[index].home] = index;
    }
    walking.pop_back();
    walkerPlaces.pop_back();
    return true;
}

bool LevelThings::learn(sf::Vector2i cell)
{
    const std::optional<Thing> thing = thingOf(level.cellAt(cell.x, cell.y));
    if (!thing)
        return false;
    const Key key = keyOf(cell);
    switch (*thing) {
    case Thing::Gem: gemCells.insert(key); break;
    case Thing::Checkpoint: checkpointCells.insert(key); break;
    case Thing::Walker:
        // The size before the entry is added is the index it will get.
        walkerAtHome[key] = walking.size();
        walking.push_back(freshWalker(cell));
        walkerPlaces.push_back(walking.back().state.position);
        break;
    // Nothing to store, as these are read from the level's cells when touched; the result is still
    // true because a thing is there.
    case Thing::Spikes:
    case Thing::Spring: break;
    }
    return true;
}

// Looks at the prepared cells if there are some, else at every changed cell. The revision goes up
// once at the end, however many things changed.
void LevelThings::cellsChanged(const CellRect&, const ChangedCells& cells)
{
    bool things = false;
    const auto tell = [this, &things](sf::Vector2i cell) {
        if (cell.x < 0 || cell.y < 0 || cell.x >= level.width || cell.y >= level.height)
            return;
        // Bitwise: both must run.
        things = (forget(keyOf(cell)) | learn(cell)) || things;
    };
    if (prepared) {
        const std::vector<sf::Vector2i> cellsOfThings = std::move(*prepared);
        prepared.reset();
        for (const sf::Vector2i cell : cellsOfThings)
            tell(cell);
    } else {
        cells(tell);
    }
    if (things)
        changed();
}

// Notes everything at its shifted cell, lets findAll() start over on the new grid, then puts back
// what still has a cell of its kind. The noting has to come first, since findAll() empties the
// sets and the walkers.
void LevelThings::levelResized(sf::Vector2i, sf::Vector2i shift)
{
    // What the run did goes with the cells; what is no longer in the grid goes.
    const auto moved = [&](const std::set<Key>& keys) {
        std::vector<sf::Vector2i> cells;
        for (const Key key : keys)
            cells.push_back(cellOf(key) + shift);
        return cells;
    };
    const std::vector<sf::Vector2i> wasTaken = moved(taken);
    const std::vector<sf::Vector2i> wasReached = moved(reached);
    const std::optional<sf::Vector2i> wasCurrent = current ? std::optional(*current + shift) : std::nullopt;
    std::map<Key, WalkerEntry> wasWalking;
    for (WalkerEntry& walker : walking) {
        // The shift is in cells and the places are in pixels; the last place moves along, so the
        // resize does not look like a step the walker took.
        walker.state.position += cellCorner(shift);
        walker.state.lastPosition += cellCorner(shift);
        wasWalking.emplace(keyOf(cellOf(walker.home) + shift), std::move(walker));
    }
    findAll();
    const auto inside = [this](sf::Vector2i cell) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < level.width && cell.y < level.height;
    };
    for (const sf::Vector2i cell : wasTaken)
        if (inside(cell) && gemCells.count(keyOf(cell)))
            taken.insert(keyOf(cell));
    for (const sf::Vector2i cell : wasReached)
        if (inside(cell) && checkpointCells.count(keyOf(cell)))
            reached.insert(keyOf(cell));
    if (wasCurrent && inside(*wasCurrent) && checkpointCells.count(keyOf(*wasCurrent)))
        current = wasCurrent;
    for (auto& [key, walker] : wasWalking) {
        // A walker shifted off the grid needs no bounds test: its key belongs to no cell in the
        // grid and is not found.
        const auto now = walkerAtHome.find(key);
        if (now == walkerAtHome.end())
            continue;
        // The saved entry still has its old cell's key; forget() and changedPictures() go by
        // `home`, so it must name the new one.
        walker.home = key;
        walking[now->second] = walker;
        walkerPlaces[now->second] = walker.state.position;
    }
    changed();
}

void LevelThings::levelReplaced(sf::Vector2i)
{
    findAll();
}

void LevelThings::levelLoaded(sf::Vector2i)
{
    // Drops cells found for another change, so that findAll() scans the whole loaded level.
    prepared.reset();
    findAll();
}
