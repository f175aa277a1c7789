// The things of a run: what a touch is, what each thing does to the player
// that touches it, the walkers' stomp against a touch from the side, what a
// run takes and reaches and gets back at its start, the walkers moved only
// near the player and only when it moves, and the things kept as the
// document tells its changes.

#include "run/LevelThings.h"

#include "editor/LevelDocument.h"
#include "objects/Player.h"
#include "run/RunReplay.h"
#include "run/ThingsLevel.h"
#include "support/Painting.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using things::levelOf;
constexpr float cell = 32;
const sf::Vector2f start(8, 8);

// A player standing still with its box's top-left at `at`.
Player playerAt(sf::Vector2f at)
{
    Player player(at);
    player.lastPosition = at;
    return player;
}

RunInput keys(bool left, bool right, int jumps = 0)
{
    RunInput input;
    input.left = left;
    input.right = right;
    input.jumps = jumps;
    return input;
}

TEST(LevelThings, ATouchIsAnOverlapOfMoreThanAnEdgeOnEverySideAndCorner)
{
    // The thing in cell (4, 3): pixels 128 to 160 across, 96 to 128 down. The
    // walker stands between two walls, so it stays in its cell.
    struct Kind {
        const char* what;
        std::vector<std::string> rows;
        std::function<bool(const LevelThings::Events&, const LevelThings&)> touched;
    };
    const std::vector<Kind> kinds = {
        {"spikes", {"......", "......", "......", "....x.", "......"},
            [](const LevelThings::Events& e, const LevelThings&) { return e.hurt; }},
        {"a gem", {"......", "......", "......", "....*.", "......"},
            [](const LevelThings::Events& e, const LevelThings& t) { return e.gem && t.gemsTaken() == 1; }},
        {"a checkpoint", {"......", "......", "......", "....c.", "......"},
            [](const LevelThings::Events& e, const LevelThings& t) {
                return e.checkpoint == sf::Vector2i(4, 3) && t.checkpoint() == sf::Vector2i(4, 3);
            }},
        {"a walker", {"......", "......", "......", "...gwg", "....g."},
            [](const LevelThings::Events& e, const LevelThings&) { return e.hurt; }},
    };
    struct Place {
        const char* what;
        sf::Vector2f at; // the player's box's top-left; its box is 16 x 16
        bool touches;
    };
    const std::vector<Place> places = {
        {"inside", {136, 104}, true},
        {"a pixel over the left side", {113, 104}, true},
        {"a pixel over the right side", {159, 104}, true},
        {"a pixel over the top", {136, 81}, true},
        {"a pixel over the bottom", {136, 127}, true},
        {"a pixel over the top-left corner", {113, 81}, true},
        {"a pixel over the top-right corner", {159, 81}, true},
        {"a pixel over the bottom-left corner", {113, 127}, true},
        {"a pixel over the bottom-right corner", {159, 127}, true},
        {"at the left edge", {112, 104}, false},
        {"at the right edge", {160, 104}, false},
        {"at the top edge", {136, 80}, false},
        {"at the bottom edge", {136, 128}, false},
        {"at the top-left corner point", {112, 80}, false},
        {"at the bottom-right corner point", {160, 128}, false},
    };
    for (const Kind& kind : kinds)
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(kind.what) + ", " + place.what);
            Level level = levelOf(kind.rows);
            LevelThings things(level);
            things.reset(start);
            Player player = playerAt(place.at);
            const LevelThings::Events events = things.update(player, level, true, start);
            EXPECT_EQ(kind.touched(events, things), place.touches);
            // Only a hurt moves the player: back to the start, at rest.
            EXPECT_EQ(player.getPosition(), events.hurt ? start : place.at);
        }
}

TEST(LevelThings, AThingWrittenSolidIsAWallAndTheWallKeepsThePlayerFromTouchingIt)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool hurt;
    };
    // The player starts at the left and runs right for two seconds.
    const std::vector<Case> cases = {
        {"spikes in its way", {"S....x..", "gggggggg"}, true},
        {"solid spikes in its way: a wall", {"S....X..", "gggggggg"}, false},
        {"solid spikes under it: a floor", {"S.......", "ggXXXXgg"}, false},
        {"spikes under a floor", {"S.......", "gggggggg", "xxxxxxxx"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level = levelOf(c.rows);
        RunReplay replay(level, start);
        bool hurt = false;
        for (int i = 0; i < 120; ++i) {
            replay.step(keys(false, true));
            hurt = hurt || replay.lastEvents().hurt;
        }
        EXPECT_EQ(hurt, c.hurt);
    }
}

TEST(LevelThings, AWalkerLandedOnFromAboveIsDefeatedAndAnyOtherTouchHurts)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<RunInput> inputs;
        bool stomped;
    };
    const RunInput right = keys(false, true);
    std::vector<RunInput> runInto(60, right);
    std::vector<RunInput> underneath(60, keys(false, false));
    underneath[20] = keys(false, false, 1);
    const std::vector<Case> cases = {
        {"met from the side", {"S.......w...", "gggggggggggg"}, runInto, false},
        // Off a ledge, down onto the walker coming its way.
        {"landed on from above", {"S...........", "ggg.........", "............", ".......w....", "gggggggggggg"},
            runInto, true},
        // Pacing on a plank right above the player's head: a jump meets it from below.
        {"met from below", {"...w........", "...ppp......", "....S.......", "............", "gggggggggggg"},
            underneath, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level = levelOf(c.rows);
        RunReplay replay(level, start);
        bool hurt = false;
        bool stomped = false;
        float bounce = 0;
        for (const RunInput& input : c.inputs) {
            replay.step(input);
            hurt = hurt || replay.lastEvents().hurt;
            if (replay.lastEvents().stomp) {
                stomped = true;
                bounce = replay.player().getVelocity().y;
            }
        }
        EXPECT_EQ(stomped, c.stomped);
        EXPECT_EQ(hurt, !c.stomped);
        EXPECT_EQ(replay.things().walkersDefeated(), c.stomped ? 1 : 0);
        if (c.stomped) {
            EXPECT_EQ(bounce, LevelThings::stompBounce);
        }
    }
}

TEST(LevelThings, GemsTakenAndCheckpointsReachedAreTheRunsAndComeBackAtItsStart)
{
    // Three gems and two checkpoints along the ground; the player runs right over all but the last gem.
    Level level = levelOf({"S.*.c.*.c.......*", "ggggggggggggggggg"});
    const std::vector<LevelBlock> before = level.blocks;
    std::vector<sf::Vector2i> reached;
    RunReplay replay(level, start);
    for (int i = 0; i < 200 && replay.player().getPosition().x < 12 * cell; ++i) {
        replay.step(keys(false, true));
        if (replay.lastEvents().checkpoint)
            reached.push_back(*replay.lastEvents().checkpoint);
    }
    EXPECT_EQ(replay.things().gems(), 3);
    EXPECT_EQ(replay.things().gemsTaken(), 2);
    EXPECT_EQ(reached, (std::vector<sf::Vector2i>{{4, 0}, {8, 0}}));
    EXPECT_EQ(replay.things().checkpoint(), sf::Vector2i(8, 0));
    // Taken gems and reached checkpoints are drawn otherwise; the level holds them all still.
    std::vector<std::pair<sf::Vector2i, sf::Vector2i>> pictures;
    for (const LevelThings::CellPicture& changed : replay.things().changedPictures())
        pictures.emplace_back(changed.cell, changed.picture);
    const sf::Vector2i gemCell(2, 0), reachedPicture(5, 3), none(0, 0);
    EXPECT_EQ(pictures, (std::vector<std::pair<sf::Vector2i, sf::Vector2i>>{
                            {gemCell, none}, {{4, 0}, reachedPicture}, {{6, 0}, none}, {{8, 0}, reachedPicture}}));
    ASSERT_EQ(level.blocks.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(sameBlock(level.blocks[i], before[i])) << i;

    // A hurt goes back to the last checkpoint, placed as at a start cell.
    EXPECT_EQ(replay.things().comebackPlace({16, 16}, start), sf::Vector2f(8 * cell, 0));

    LevelThings again = replay.things();
    again.reset(start);
    EXPECT_EQ(again.gemsTaken(), 0);
    EXPECT_EQ(again.checkpoint(), std::nullopt);
    EXPECT_TRUE(again.changedPictures().empty());
    EXPECT_EQ(again.comebackPlace({16, 16}, start), start);
}

TEST(LevelThings, AHurtAfterACheckpointAndAFallOutAfterItGoBackToIt)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool fallsOut;
    };
    // A checkpoint at cell 3; then spikes, or a gap down to the bottom edge.
    const std::vector<Case> cases = {
        {"spikes", {"S..c...x....", "gggggggggggg"}, false},
        {"a gap", {"S..c........", "gggggg...ggg"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level = levelOf(c.rows);
        RunReplay replay(level, start);
        bool back = false;
        for (int i = 0; i < 400 && !back; ++i) {
            replay.step(keys(false, true));
            back = c.fallsOut ? replay.lastEvents().fellToCheckpoint : replay.lastEvents().hurt;
        }
        ASSERT_TRUE(back);
        EXPECT_FALSE(replay.outcome().fellOut);
        EXPECT_EQ(replay.player().getPosition(), sf::Vector2f(3 * cell, 0));
        EXPECT_EQ(replay.player().getVelocity(), sf::Vector2f(0, 0));
    }
}

TEST(LevelThings, ASpringThrowsThePlayerThatLandsOnItAboutThreeJumpsHigh)
{
    // The player drops onto a spring, or onto the ground and jumps; how high
    // it goes from where it stood.
    const auto height = [](const std::vector<std::string>& rows, bool jumps) {
        Level level = levelOf(rows);
        RunReplay replay(level, start);
        std::optional<float> stood;
        float top = 1e9f;
        for (int i = 0; i < 200; ++i) {
            const bool standing = replay.player().isOnGround();
            replay.step(keys(false, false, jumps && standing && !stood ? 1 : 0));
            if (!stood && (replay.lastEvents().spring || (jumps && standing)))
                stood = replay.player().getLastBounds().top;
            if (stood)
                top = std::min(top, replay.player().getPosition().y);
        }
        return stood ? *stood - top : 0.f;
    };
    std::vector<std::string> spring(15, ".");
    spring[0] = "S";
    spring[13] = "j";
    spring[14] = "g";
    std::vector<std::string> ground = spring;
    ground[13] = ".";
    const float jump = height(ground, true);
    const float thrown = height(spring, false);
    EXPECT_GT(jump, 80.f);
    EXPECT_GT(thrown, 2.5f * jump) << thrown << " against a jump's " << jump;
    EXPECT_LT(thrown, 3.5f * jump) << thrown << " against a jump's " << jump;
}

TEST(LevelThings, OnlyWalkersNearThePlayerMoveAndOnlyInUpdatesThatMovedThePlayer)
{
    // Walkers on one long floor: one 10 cells from the player, one 80 cells away.
    std::string row(120, '.');
    row[12] = 'w';
    row[82] = 'w';
    Level level = levelOf({row, std::string(120, 'g')});
    LevelThings things(level);
    things.reset(start);
    Player player = playerAt(sf::Vector2f(2 * cell, 16));
    ASSERT_LE(12 - 2, LevelThings::nearCells);
    ASSERT_GT(82 - 2, LevelThings::nearCells + 1);
    for (int i = 0; i < 10; ++i)
        things.update(player, level, false, start);
    EXPECT_EQ(things.walkerPosition(0), sf::Vector2f(12 * cell, 0)) << "step mode held the player";
    for (int i = 0; i < 10; ++i)
        things.update(player, level, true, start);
    EXPECT_EQ(things.walkerPosition(0), sf::Vector2f(12 * cell - 10, 0)) << "towards the start, a pixel an update";
    EXPECT_EQ(things.walkerPosition(1), sf::Vector2f(82 * cell, 0)) << "far from the player";
    // The player near the second: it wakes; the first, far now, stands where it was.
    player = playerAt(sf::Vector2f(80 * cell, 16));
    for (int i = 0; i < 10; ++i)
        things.update(player, level, true, start);
    EXPECT_EQ(things.walkerPosition(0), sf::Vector2f(12 * cell - 10, 0));
    EXPECT_EQ(things.walkerPosition(1), sf::Vector2f(82 * cell - 10, 0));
}

TEST(LevelThings, ThingsPaintedInAreThereAtOnceAndErasedOnesGoAndAnUndoBringsThemBack)
{
    Level level = levelOf({"........", "gggggggg"});
    std::ostringstream said;
    LevelDocument document(level, said);
    LevelThings things(level);
    document.addListener(things);
    things.reset(start);
    Brush walker;
    walker.kind = BrushKind::named("walker");
    Brush gem;
    gem.kind = BrushKind::named("gem");
    paintCell(document, walker, {5, 0});
    paintCell(document, gem, {2, 0});
    document.endStroke();
    ASSERT_EQ(things.walkers(), 1);
    EXPECT_EQ(things.gems(), 1);
    // A painted walker walks at once: towards the start, at the left.
    Player player = playerAt(sf::Vector2f(0, 16));
    things.update(player, level, true, start);
    EXPECT_EQ(things.walkerPosition(0), sf::Vector2f(5 * cell - 1, 0));

    paintCell(document, Brush::eraser(), {5, 0});
    paintCell(document, Brush::eraser(), {2, 0});
    document.endStroke();
    EXPECT_EQ(things.walkers(), 0);
    EXPECT_EQ(things.gems(), 0);
    document.undo();
    ASSERT_EQ(things.walkers(), 1);
    EXPECT_EQ(things.gems(), 1);
    EXPECT_EQ(things.walkerPosition(0), sf::Vector2f(5 * cell, 0)) << "back at its cell";

    // A column added at the left moves every thing with its cell.
    document.resize(1, 0, true);
    ASSERT_EQ(level.width, 9);
    EXPECT_EQ(things.walkerPosition(0), sf::Vector2f(6 * cell, 0));
    EXPECT_EQ(things.changedPictures().front().cell, sf::Vector2i(6, 0));
}

TEST(LevelThings, TheSameKeysGiveTheSameRunUpdateForUpdateAmongWalkers)
{
    // Walkers pacing on a floor and a ledge, spikes, a gem and a checkpoint:
    // two replays of the same keys, one beside the other, go alike at every update.
    Level level = levelOf({"S..............", "......ppp.....w", "..w..........*.", ".......c..x....", "ggggggggggggggg"});
    std::vector<RunInput> inputs;
    for (int i = 0; i < 400; ++i)
        inputs.push_back(keys(i % 90 > 70, i % 90 <= 70, i % 37 == 0 ? 1 : 0));
    RunReplay first(level, start);
    RunReplay second(level, start);
    int events = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        first.step(inputs[i]);
        events += first.lastEvents().any() ? 1 : 0;
        second.step(inputs[i]);
        ASSERT_EQ(first.player().getPosition(), second.player().getPosition()) << "update " << i;
        for (int w = 0; w < first.things().walkers(); ++w)
            ASSERT_EQ(first.things().walkerPosition(w), second.things().walkerPosition(w)) << "update " << i;
    }
    EXPECT_GT(events, 0) << "the run met nothing";
}

} // namespace
