// Drives a Player through a small random level with random keys for a few
// hundred updates, among the level's things (spikes, gems, checkpoints,
// walkers and springs) as a run meets them, and checks that its position and
// velocity, and every walker's, stay finite; and that a second player played
// by what the first took in each update, among a copy of the things, goes
// exactly where the first went, as the ghost of a run must. The instrumented
// build turns any out-of-range cell read into an abort.
//
// It also counts the moves that end with the player's box overlapping a
// solid cell it did not overlap before the move: a sign that the sweep let it
// into a wall. The counts are printed at exit for information; they are not
// a failure.
//
// Input layout (missing bytes read as 0):
//   byte 0, 1    width % 13 and height % 11, in cells
//   next bytes   the cells, row by row, four per byte from the low bits:
//                0 empty, 1 solid, 2 platform, 3 solid and platform
//   1 byte       things % 9, then two bytes each: a cell's index (modulo
//                the cells) and which thing its name makes it (modulo the
//                things of CellNames); its flags stay the cell's
//   2 + 2 bytes  start x and y, little-endian, in eighths of a pixel from
//                64 pixels left of / above the grid, modulo the grid plus
//                64 pixels on each side
//   2 bytes      start velocity x and y, signed, in quarter pixels per update
//   the rest     the key script, one byte per group of updates:
//                bit 0 Left, 1 Right, 2 Down, 3 U held through the group;
//                bit 4 a Space press and bit 5 a step-mode toggle before its
//                first update; bits 6-7 the group's length, 1, 4, 16 or 64
//                updates. The script repeats until every update has run.

#include "framework/Input.h"
#include "level/CellNames.h"
#include "level/Level.h"
#include "objects/Player.h"
#include "run/Ghost.h"
#include "run/LevelThings.h"
#include "doubles/FakeInput.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int maxWidth = 12;
constexpr int maxHeight = 10;
constexpr int updatesPerInput = 300;
constexpr int margin = 64; // pixels around the grid where the player may start

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    std::uint8_t next() { return position < size ? data[position++] : 0; }
    std::uint16_t next16()
    {
        const std::uint16_t low = next();
        return static_cast<std::uint16_t>(low | (next() << 8));
    }
    const std::uint8_t* rest() const { return data + position; }
    std::size_t restSize() const { return size - position; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

// The held keys of the current script group: bits 0 to 3 are Left, Right, Down and U.
void holdKeys(FakeInput& keys, std::uint8_t keyBits)
{
    const sf::Keyboard::Key order[] = {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Down, sf::Keyboard::U};
    for (int bit = 0; bit < 4; ++bit) {
        if (keyBits & (1 << bit))
            keys.press(order[bit]);
        else
            keys.release(order[bit]);
    }
}

// Moves that end overlapping a solid cell the box did not overlap before,
// split by whether the box started clear of every solid cell (a box that
// starts inside a wall is a state play can't reach, so it says less) and by
// how deep it went (float rounding alone gives overlaps of a few millionths).
struct Tally {
    std::uint64_t moves = 0;
    std::uint64_t intoSolid = 0;
    std::uint64_t intoSolidFromClear = 0;
    std::uint64_t intoSolidFromClearDeep = 0;
    ~Tally()
    {
        std::fprintf(stderr,
            "movement: %llu moves, %llu ended overlapping a solid cell not overlapped before "
            "(%llu of them starting clear of solid cells, %llu of those by more than %g pixels)\n",
            static_cast<unsigned long long>(moves), static_cast<unsigned long long>(intoSolid),
            static_cast<unsigned long long>(intoSolidFromClear), static_cast<unsigned long long>(intoSolidFromClearDeep),
            static_cast<double>(deepOverlap));
    }
    static constexpr float deepOverlap = 0.001f;
};
Tally tally;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "movement fuzz: %s\n", what.c_str());
    std::abort();
}

bool finite(sf::Vector2f v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

Level makeLevel(Bytes& bytes)
{
    const int width = bytes.next() % (maxWidth + 1);
    const int height = bytes.next() % (maxHeight + 1);
    Level level;
    level.newLevel(width, height);
    std::uint8_t cellBits = 0;
    for (int i = 0; i < width * height; ++i) {
        if (i % 4 == 0)
            cellBits = bytes.next();
        const int kind = (cellBits >> (2 * (i % 4))) & 3;
        if (kind != 0)
            level.setBlock(i % width, i / width, LevelBlock("Fuzz", 1, 1, (kind & 1) != 0, (kind & 2) != 0));
    }
    const int things = bytes.next() % 9;
    for (int i = 0; i < things; ++i) {
        const int cell = bytes.next();
        const auto& thing = CellNames::things[bytes.next() % CellNames::things.size()];
        if (width * height == 0)
            continue;
        const int at = cell % (width * height);
        LevelBlock block = level.getBlock(at % width, at / width);
        block.name = thing.name;
        level.setBlock(at % width, at / width, block);
    }
    return level;
}

float startCoordinate(std::uint16_t raw, int cells)
{
    const int eighths = (cells * Level::tileSize + 2 * margin) * 8;
    return static_cast<float>(-margin) + static_cast<float>(raw % eighths) / 8.f;
}

// Cells outside the grid are never swept, so overlapping them means nothing:
// only solid cells of the grid count.
template <typename Visit>
void forEachSolidCell(const Level& level, Visit visit)
{
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            if (level.getBlock(x, y).solid)
                visit(sf::FloatRect(level.getTileRect(x, y)));
        }
    }
}

bool overlapsSolid(const Level& level, sf::FloatRect box)
{
    bool overlaps = false;
    forEachSolidCell(level, [&](sf::FloatRect cell) { overlaps = overlaps || box.intersects(cell); });
    return overlaps;
}

// How far the box went into a solid cell it was not in before (the smaller
// side of the overlap, the deepest such cell), or 0 when it entered none.
float entryDepth(const Level& level, sf::FloatRect before, sf::FloatRect after)
{
    float deepest = 0;
    forEachSolidCell(level, [&](sf::FloatRect cell) {
        sf::FloatRect overlap;
        if (before.intersects(cell) || !after.intersects(cell, overlap))
            return;
        deepest = std::max(deepest, std::min(overlap.width, overlap.height));
    });
    return deepest;
}

void count(const Level& level, sf::FloatRect before, sf::FloatRect after)
{
    ++tally.moves;
    const float depth = entryDepth(level, before, after);
    if (depth == 0)
        return;
    ++tally.intoSolid;
    if (overlapsSolid(level, before))
        return;
    ++tally.intoSolidFromClear;
    if (depth > Tally::deepOverlap)
        ++tally.intoSolidFromClearDeep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FakeInput keys;
    Bytes bytes(data, size);

    Level level = makeLevel(bytes);
    const float startX = startCoordinate(bytes.next16(), level.width);
    const float startY = startCoordinate(bytes.next16(), level.height);
    Player player(sf::Vector2f(startX, startY));
    const auto velocityX = static_cast<std::int8_t>(bytes.next());
    const auto velocityY = static_cast<std::int8_t>(bytes.next());
    player.setVelocity(sf::Vector2f(velocityX / 4.f, velocityY / 4.f));
    SolidObject::stepKeyWasDown = false; // each input starts as if U had never been pressed
    // Where a hurt player goes back to: where it started.
    const sf::Vector2f start(startX, startY);
    LevelThings things(level);
    things.reset(start);
    Player ghost = player;
    LevelThings ghostThings = things;

    const std::uint8_t* script = bytes.rest();
    const std::size_t scriptSize = bytes.restSize();
    static constexpr int groupLengths[] = {1, 4, 16, 64};

    int update = 0;
    for (std::size_t group = 0; update < updatesPerInput; ++group) {
        const std::uint8_t command = scriptSize == 0 ? 0 : script[group % scriptSize];
        holdKeys(keys, command & 0x0f);
        int jumps = 0;
        if (command & 0x10) {
            sf::Event space{};
            space.type = sf::Event::KeyPressed;
            space.key.code = sf::Keyboard::Space;
            player.handleEvent(space);
            jumps = 1;
        }
        if (command & 0x20)
            player.stepMode = !player.stepMode;

        for (int i = 0; i < groupLengths[command >> 6] && update < updatesPerInput; ++i, ++update) {
            const sf::FloatRect before = player.getBounds();
            player.update(level);
            // Step mode may have held it: only a move can go into a block.
            if (player.movedInLastUpdate())
                count(level, before, player.getBounds());
            things.update(player, level, player.movedInLastUpdate(), start);
            if (!finite(player.getPosition()) || !finite(player.getVelocity()))
                fail("position or velocity not finite after update " + std::to_string(update));
            for (int walker = 0; walker < things.walkers(); ++walker)
                if (!finite(things.walkerPosition(walker)))
                    fail("a walker's position not finite after update " + std::to_string(update));
            if (things.gemsTaken() > things.gems())
                fail("more gems taken than the level has");

            RunInput took;
            took.left = (command & 1) != 0;
            took.right = (command & 2) != 0;
            took.down = (command & 4) != 0;
            took.jumps = i == 0 ? jumps : 0;
            took.moves = player.movedInLastUpdate();
            Ghost::play(ghost, ghostThings, level, took, start);
            if (ghost.getPosition() != player.getPosition() || ghost.getVelocity() != player.getVelocity())
                fail("played again by what it took, a player went elsewhere at update " + std::to_string(update));
        }
    }
    return 0;
}
