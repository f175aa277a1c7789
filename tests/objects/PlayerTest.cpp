/*
 * Checks the player's own rules on top of the shared object movement: running and friction, jumps
 * and the spin, dropping through platforms, step mode and steering by handed-in keys. Tests drive
 * it through handleInput for held keys, through handleEvent for a jump press, or through update
 * with a level for the full path from keys to collision. A press sent between two updates is
 * judged by the contacts the earlier update found. Some tables set flags or contact records by
 * hand to do without a level. The step key's state is static and outlives a player, so the fixture
 * clears it around each test.
 */
#include "objects/Player.h"

#include "doubles/FakeInput.h"
#include "objects/ObjectTestSupport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Key = sf::Keyboard::Key;

// A floor of one row at y 320 across the grid; a player standing on it has y 304.
Level floorOf(const LevelBlock& block)
{
    // Cells are 32 pixels wide and high, so row 10 starts at 320 and a 16-pixel player stands at
    // 320 - 16 = 304. The floor has no gap up to the grid's right edge at 640.
    Level level = levelWith({});
    for (int x = 0; x < level.width; ++x)
        level.setBlock(x, 10, block);
    return level;
}

sf::Event keyEvent(sf::Event::EventType type, Key code)
{
    // The parts of an sf::Event share one piece of memory, so the type has to name the part that
    // is filled in. The four false values are the modifier keys.
    sf::Event event;
    event.type = type;
    event.key = {code, false, false, false, false};
    return event;
}

sf::Event spacePress()
{
    return keyEvent(sf::Event::KeyPressed, sf::Keyboard::Space);
}

// Fixture for the player tests. stepKeyWasDown belongs to the class and not to one player, so a
// value left by one test would decide whether U counts as freshly pressed in the next; clearing it
// on both sides also protects tests outside this fixture.
class PlayerTest : public testing::Test {
protected:
    void SetUp() override { SolidObject::stepKeyWasDown = false; }
    void TearDown() override { SolidObject::stepKeyWasDown = false; }

    // One update lets a player placed on the floor find it.
    Player standingPlayer(Level& level, sf::Vector2f position = {100, 304})
    {
        // The position must put the player's bottom exactly on a block's top, or the two checks
        // fail. They are EXPECT and not ASSERT because a fatal assertion can't be used in a
        // function that returns a value.
        Player player(position);
        player.update(level);
        EXPECT_TRUE(player.isOnGround());
        EXPECT_EQ(player.position, position);
        return player;
    }

    void hold(const std::vector<Key>& keys)
    {
        // Keys stay down across updates until released, so the old set is dropped first: the list
        // passed is then the whole set of held keys, and an empty list lets go of everything.
        input.releaseAllKeys();
        for (Key key : keys)
            input.press(key);
    }

    FakeInput input;
};

TEST_F(PlayerTest, ConstructedStandingStillWithItsOwnSizeAndGravity)
{
    const Player player(sf::Vector2f(100, 100));
    EXPECT_EQ(player.name, "Player");
    EXPECT_EQ(player.size, sf::Vector2f(16, 16));
    EXPECT_EQ(player.position, sf::Vector2f(100, 100));
    EXPECT_EQ(player.origin, sf::Vector2f(0, 0));
    EXPECT_EQ(player.textureFileName, "player.png");
    // Gravity comes from the player's own constructor, which is given nothing but a position here.
    // The jump and fall numbers in the tests below all rest on this 0.5 per update.
    EXPECT_EQ(player.acceleration, sf::Vector2f(0, 0.5f));
    EXPECT_EQ(player.velocity, sf::Vector2f(0, 0));
    EXPECT_FALSE(player.facingLeft || player.doubleJumpUsed || player.spinning || player.stepMode);
    EXPECT_EQ(player.spinAngle, 0.f);
    EXPECT_FALSE(player.sprite.getTexture()) << "the game loads the picture later";
}

// --- Running and friction ----------------------------------------------------------------

TEST_F(PlayerTest, RunUpReachesTopSpeedOnTheTenthUpdate)
{
    Level level = floorOf(solidBlock());
    Player player = standingPlayer(level);
    hold({sf::Keyboard::Right});

    for (int update = 1; update <= 12; ++update) {
        player.update(level);
        // Speed grows by 0.5 per update, 10 * 0.5 = 5, and is then held at 5. Multiples of 0.5 are
        // exact in a float, so comparing with EXPECT_EQ is sound.
        EXPECT_EQ(player.velocity.x, update <= 10 ? 0.5f * static_cast<float>(update) : 5.f)
            << "after update " << update;
    }
    // The moves add up to 0+1+1+2+2+3+3+4+4+5+5+5 = 35 pixels, so the player ends at x 135, far
    // from the end of the floor.
    EXPECT_TRUE(player.isOnGround());
}

TEST_F(PlayerTest, FrictionStopsExactlyOnTheTwentyFirstUpdate)
{
    Level level = floorOf(solidBlock());
    Player player = standingPlayer(level);
    // The speed is set directly and no key is held, so friction is the one thing that changes it.
    player.velocity.x = 5;

    std::vector<float> speeds;
    for (int update = 1; update <= 21; ++update) {
        const float before = player.velocity.x;
        player.update(level);
        speeds.push_back(player.velocity.x);
        if (update < 21) {
            // 0.8 is a double: the product is formed in double and then rounded to float. The
            // expected value has to go the same way, or the last bit could differ.
            EXPECT_EQ(player.velocity.x, static_cast<float>(before * 0.8)) << "after update " << update;
        }
    }
    EXPECT_EQ(speeds[0], 4.f);
    EXPECT_EQ(speeds[1], 3.2f);
    EXPECT_EQ(speeds[2], 2.56f);
    // 5 * 0.8^20 is about 0.058 and 5 * 0.8^21 about 0.046. The first is above the 0.05 threshold,
    // the second below it and so cut to exactly 0, which is why the loop leaves update 21 out of
    // its comparison.
    EXPECT_GT(speeds[19], 0.05f) << "the 20th is still above the stop threshold";
    EXPECT_EQ(speeds[20], 0.f);
}

// One situation before handleInput and the speed and facing expected after it. onGround goes into
// the blockedDown flag, which is what isOnGround answers from.
struct InputCase {
    std::string name;
    bool onGround;
    bool blockedLeft;
    bool blockedRight;
    std::vector<Key> keys;
    float startSpeed;
    bool startFacingLeft;
    float expectedSpeed;
    bool expectedFacingLeft;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in a
// failure; without it the struct would appear as raw bytes. The other case types have one for the
// same reason.
void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandleInput : public PlayerTest, public testing::WithParamInterface<InputCase> {};

TEST_P(HandleInput, ChangesSpeedAndFacing)
{
    // handleInput is called by itself, with the contact flags set by hand. No gravity, move or
    // collision follows, so the speed seen is the work of the keys and friction alone.
    const InputCase& c = GetParam();
    Player player(sf::Vector2f(100, 100));
    player.blockedDown = c.onGround;
    player.blockedLeft = c.blockedLeft;
    player.blockedRight = c.blockedRight;
    player.velocity.x = c.startSpeed;
    player.facingLeft = c.startFacingLeft;
    hold(c.keys);

    player.handleInput();

    EXPECT_EQ(player.velocity.x, c.expectedSpeed);
    EXPECT_EQ(player.facingLeft, c.expectedFacingLeft);
}

constexpr Key left = sf::Keyboard::Left;
constexpr Key right = sf::Keyboard::Right;

// A push is 0.5, the limit 5 and the brake a factor of 0.8 that works on the ground alone. 4.8 +
// 0.5 = 5.3 is cut to 5. With both keys the pushes cancel, 5 * 0.8 = 4 remains, and the player
// ends up facing right. 0.06 * 0.8 = 0.048 falls below the threshold and becomes 0. In the air,
// steering left against 3 gives 2.5 without a brake. A blocked side takes the push away but still
// turns the player.
INSTANTIATE_TEST_SUITE_P(Player, HandleInput,
    testing::Values(InputCase{"CoastingOnTheGround", true, false, false, {}, 5, false, 4, false},
        // (5 - 0.5) * 0.8: the key's push, then the brake for steering against the motion.
        InputCase{"TurningLeft", true, false, false, {left}, 5, false, 3.6f, true},
        InputCase{"TurningRight", true, false, false, {right}, -5, true, -3.6f, false},
        // The brake looks at the speed after the key's push: -0.25 no longer moves right.
        InputCase{"TurningFromACreep", true, false, false, {left}, 0.25f, false, -0.25f, true},
        InputCase{"TopSpeedRight", true, false, false, {right}, 4.8f, false, 5, false},
        InputCase{"TopSpeedLeft", true, false, false, {left}, -4.8f, false, -5, true},
        InputCase{"BothKeysBrakeAMoveToTheRight", true, false, false, {left, right}, 5, true, 4, false},
        InputCase{"BothKeysFromRestStayAtRest", true, false, false, {left, right}, 0, true, 0, false},
        InputCase{"BelowTheThresholdStops", true, false, false, {}, 0.06f, false, 0, false},
        InputCase{"BelowTheThresholdStopsLeftToo", true, false, false, {}, -0.06f, false, 0, false},
        InputCase{"CoastingInTheAir", false, false, false, {}, 3, false, 3, false},
        InputCase{"SteeringAgainstMotionInTheAir", false, false, false, {left}, 3, false, 2.5f, true},
        InputCase{"TopSpeedInTheAir", false, false, false, {right}, 4.8f, false, 5, false},
        InputCase{"BlockedLeftStillTurnsLeft", false, true, false, {left}, 0, false, 0, true},
        InputCase{"BlockedRightStillTurnsRight", false, false, true, {right}, 0, true, 0, false},
        InputCase{"BlockedLeftDoesNotHoldBackRight", false, true, false, {right}, 0, true, 0.5f, false}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

TEST_F(PlayerTest, TheGroundGivesBackTheAirJump)
{
    // Having used the air jump is remembered until handleInput runs with the ground flag set; time
    // spent in the air doesn't clear it.
    Player player(sf::Vector2f(100, 100));
    player.doubleJumpUsed = true;
    player.handleInput();
    EXPECT_TRUE(player.doubleJumpUsed) << "still in the air";

    player.blockedDown = true;
    player.handleInput();
    EXPECT_FALSE(player.doubleJumpUsed);
}

// --- Jumps and the spin ------------------------------------------------------------------

TEST_F(PlayerTest, GroundJumpThenOneAirJumpPerFlight)
{
    Level level = floorOf(solidBlock());
    Player player = standingPlayer(level);
    // Some sideways speed, to show that a jump replaces the vertical speed and leaves the
    // horizontal one alone.
    player.velocity.x = 2;

    player.handleEvent(spacePress());
    EXPECT_EQ(player.velocity, sf::Vector2f(2, -10));
    EXPECT_FALSE(player.doubleJumpUsed);
    EXPECT_FALSE(player.spinning);

    // Needed between the presses: the ground flag changes in an update, not in the press itself.
    // This one moves the player up by 10 pixels, so it no longer touches the floor.
    player.update(level);
    ASSERT_FALSE(player.isOnGround());
    player.handleEvent(spacePress());
    // The air jump sets the speed to -8 and doesn't add to it: the player was still rising at -10,
    // and the second press slows it down.
    EXPECT_EQ(player.velocity.y, -8.f);
    EXPECT_TRUE(player.doubleJumpUsed);
    EXPECT_TRUE(player.spinning);

    player.update(level);
    // Taken after the update, which has added gravity, so the comparison isolates what the third
    // press does.
    const sf::Vector2f velocity = player.velocity;
    player.handleEvent(spacePress());
    EXPECT_EQ(player.velocity, velocity) << "the air jump is spent";
}

TEST_F(PlayerTest, WalkingOffALedgeKeepsTheAirJump)
{
    Level level = levelWith({});
    Player player(sf::Vector2f(100, 100)); // in the air without having jumped
    player.update(level);

    // The first press in the air is already the air jump: it gives -8 and not the -10 of a ground
    // jump, and there is no second one to follow.
    player.handleEvent(spacePress());

    EXPECT_EQ(player.velocity.y, -8.f);
    EXPECT_TRUE(player.spinning);
}

struct EventCase {
    std::string name;
    sf::Event event;
    bool jumps;
};

void PrintTo(const EventCase& c, std::ostream* out)
{
    *out << c.name;
}

sf::Event mouseMovedTo(int x)
{
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, 0};
    return event;
}

// SFML reports a typed character as a TextEntered event besides the KeyPressed one. If both made
// the player jump, a single touch of Space would count twice.
sf::Event textEntered(sf::Uint32 unicode)
{
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text = {unicode};
    return event;
}

class HandleEvent : public PlayerTest, public testing::WithParamInterface<EventCase> {};

TEST_P(HandleEvent, OnlyASpacePressJumps)
{
    // The ground flag is set by hand, so a jump shows as exactly -10, and any event that is
    // ignored leaves the speed at 0.
    Player player(sf::Vector2f(100, 100));
    player.blockedDown = true;

    player.handleEvent(GetParam().event);

    EXPECT_EQ(player.velocity.y, GetParam().jumps ? -10.f : 0.f);
}

INSTANTIATE_TEST_SUITE_P(Player, HandleEvent,
    testing::Values(EventCase{"SpacePressed", spacePress(), true},
        EventCase{"SpaceReleased", keyEvent(sf::Event::KeyReleased, sf::Keyboard::Space), false},
        EventCase{"UpPressed", keyEvent(sf::Event::KeyPressed, sf::Keyboard::Up), false},
        // The mouse position shares its memory with the key code.
        EventCase{"MouseMovedWhereSpaceWouldBe", mouseMovedTo(static_cast<int>(sf::Keyboard::Space)), false},
        EventCase{"SpaceTyped", textEntered(' '), false}),
    [](const testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST_F(PlayerTest, AirJumpSpinsOneTurnInThirtySixUpdates)
{
    // The level is empty on purpose: landing would end the spin early, and here the turn has to
    // end by itself.
    Level level = levelWith({});
    Player player(sf::Vector2f(100, 100));
    player.update(level);
    player.handleEvent(spacePress());

    // The spin adds 10 degrees per update: 35 updates give 350, and the 36th would reach 360,
    // where the angle returns to 0 and the spin ends.
    for (int update = 1; update <= 35; ++update) {
        player.update(level);
        ASSERT_EQ(player.spinAngle, 10.f * static_cast<float>(update)) << "after update " << update;
        ASSERT_TRUE(player.spinning);
    }
    player.update(level);
    EXPECT_EQ(player.spinAngle, 0.f);
    EXPECT_FALSE(player.spinning);
    EXPECT_TRUE(player.doubleJumpUsed);
    ASSERT_FALSE(player.isOnGround()) << "the whole turn happened in the air";

    player.update(level);
    EXPECT_EQ(player.spinAngle, 0.f) << "one turn only";
}

TEST_F(PlayerTest, LandingStopsTheSpin)
{
    Level level = floorOf(solidBlock());
    Player player = standingPlayer(level);
    player.handleEvent(spacePress());
    player.update(level);
    player.handleEvent(spacePress());

    int updates = 0;
    // The limit of 36 keeps the loop from running for ever if the player never lands. From y 294
    // with speed -8 it comes down on the 33rd update, with the picture at 330 degrees.
    while (!player.isOnGround() && updates < 36) {
        player.update(level);
        ++updates;
    }
    ASSERT_TRUE(player.isOnGround());
    ASSERT_LT(updates, 35) << "landed before the turn was over";
    // The update that lands still turned the picture before moving; the next one sees the ground.
    EXPECT_EQ(player.spinAngle, 10.f * static_cast<float>(updates));

    // handleInput sees the ground flag that the landing update set, and in one go ends the spin
    // and gives back the air jump.
    player.update(level);
    EXPECT_EQ(player.spinAngle, 0.f);
    EXPECT_FALSE(player.spinning);
    EXPECT_FALSE(player.doubleJumpUsed);
}

// --- Dropping through platforms ----------------------------------------------------------

struct FootingCase {
    std::string name;
    LevelBlock under; // the cell at x 96..128
    LevelBlock next;  // the cell at x 128..160
    // At 100 the box covers x 100 to 116 and stands on the first cell alone; at 120 it covers 120
    // to 136 and stands on both.
    float x;
    bool drops;
};

void PrintTo(const FootingCase& c, std::ostream* out)
{
    *out << c.name;
}

class Footing : public PlayerTest, public testing::WithParamInterface<FootingCase> {};

TEST_P(Footing, DownDropsOnlyWhenNothingSolidIsUnderfoot)
{
    const FootingCase& c = GetParam();
    Level level = levelWith({{3, 10, c.under}, {4, 10, c.next}});
    Player player = standingPlayer(level, {c.x, 304});
    // Too slow to move a whole pixel, so x stays put, yet friction would show: on the ground it
    // would become 0.25 * 0.8 = 0.2.
    player.velocity.x = 0.25f;
    hold({sf::Keyboard::Down});

    player.update(level);

    if (c.drops) {
        EXPECT_EQ(player.position.y, 305.f) << "one pixel into the platform";
        EXPECT_FALSE(player.isOnGround());
        EXPECT_EQ(player.velocity.y, 0.5f) << "gravity in the same update";
        EXPECT_EQ(player.velocity.x, 0.25f) << "no friction once off the ground";
        // Down stays held and gravity goes on from 0.5. The 20 moves are 1, 1, 2, 2 up to 10, 10,
        // together 110 pixels, which takes the player from 305 to 415, past the platform cell's
        // lower edge at 352.
        for (int update = 0; update < 20; ++update)
            player.update(level);
        EXPECT_GT(player.position.y, 352.f) << "fell out under the platform";
    } else {
        EXPECT_EQ(player.position.y, 304.f);
        EXPECT_TRUE(player.isOnGround());
        EXPECT_EQ(player.velocity.y, 0.f);
    }
}

// One solid cell underfoot is enough to hold the player, even with a platform beside it, and a
// block that is both solid and platform counts as solid.
INSTANTIATE_TEST_SUITE_P(Player, Footing,
    testing::Values(FootingCase{"OnAPlatform", platformBlock(), LevelBlock(), 100, true},
        FootingCase{"OnTwoPlatforms", platformBlock(), platformBlock(), 120, true},
        FootingCase{"OnASolidBlock", solidBlock(), LevelBlock(), 100, false},
        FootingCase{"HalfOnASolidBlock", platformBlock(), solidBlock(), 120, false},
        FootingCase{"OnABlockThatIsBoth", LevelBlock("Odd", 1, 1, true, true), LevelBlock(), 100, false}),
    [](const testing::TestParamInfo<FootingCase>& info) { return info.param.name; });

TEST_F(PlayerTest, DownInTheAirDoesNothing)
{
    Player player(sf::Vector2f(100, 100));
    hold({sf::Keyboard::Down});

    // Without the ground flag, Down must not take its one-pixel step, or holding it would add a
    // pixel to each update of a fall.
    player.handleInput();

    EXPECT_EQ(player.position, sf::Vector2f(100, 100));
}

struct DropCase {
    std::string name;
    Records contacts;
    bool canDrop;
};

void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.name;
}

class CanDropThrough : public PlayerTest, public testing::WithParamInterface<DropCase> {};

TEST_P(CanDropThrough, LooksAtTheDownRecordsUpToTheFirstEmptyOne)
{
    Player player(sf::Vector2f(100, 100));
    // Slots after the listed ones keep their empty record, which is what ends the scan. A list
    // must fit the object's eight slots.
    for (std::size_t i = 0; i < GetParam().contacts.size(); ++i)
        player.contacts[i] = GetParam().contacts[i];

    EXPECT_EQ(player.canDropThrough(), GetParam().canDrop);
}

// Without contacts the answer is true, so it says nothing about standing; handleInput has to look
// at the ground flag as well. A solid record for another side doesn't count, and one behind an
// empty record isn't reached.
INSTANTIATE_TEST_SUITE_P(Player, CanDropThrough,
    testing::Values(DropCase{"NoContacts", {}, true},
        DropCase{"OnAPlatform", {ContactRecord(3, 10, platformBlock(), Down)}, true},
        DropCase{"OnASolid", {ContactRecord(3, 10, solidBlock(), Down)}, false},
        DropCase{"SolidSecond",
            {ContactRecord(3, 10, platformBlock(), Down), ContactRecord(4, 10, solidBlock(), Down)}, false},
        DropCase{"SolidWallBeside",
            {ContactRecord(3, 10, platformBlock(), Down), ContactRecord(4, 9, solidBlock(), Right)}, true},
        DropCase{"SolidAfterAnEmptyRecord", {ContactRecord(), ContactRecord(4, 10, solidBlock(), Down)}, true}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// --- Step mode ---------------------------------------------------------------------------

TEST_F(PlayerTest, StepModeFreezesMovementButNotTheKeysOrTheSpin)
{
    Level level = floorOf(solidBlock());
    Player player = standingPlayer(level);
    player.stepMode = true;
    hold({sf::Keyboard::Right});

    for (int update = 0; update < 10; ++update)
        player.update(level);
    // The keys are still read while frozen: ten pushes of 0.5 reach full speed, although the
    // position hasn't changed.
    EXPECT_EQ(player.velocity.x, 5.f);
    EXPECT_EQ(player.position, sf::Vector2f(100, 304));

    hold({sf::Keyboard::Right, sf::Keyboard::U});
    // U was up in the updates before, so this is a fresh press and lets one move through, 5 pixels
    // at the speed gathered.
    player.update(level);
    EXPECT_EQ(player.position, sf::Vector2f(105, 304)) << "one step per press of U";

    // Frozen in the air, the spin still turns.
    Player flyer(sf::Vector2f(100, 100));
    // Both keys must be up here: Right would push the flyer sideways, and U would let it move.
    hold({});
    flyer.update(level);
    flyer.stepMode = true;
    flyer.handleEvent(spacePress());
    for (int update = 0; update < 3; ++update)
        flyer.update(level);
    EXPECT_EQ(flyer.spinAngle, 30.f);
    // Gravity belongs to the move that is held back, so the jump speed stays at -8 while the spin
    // goes on by 3 * 10 degrees.
    EXPECT_EQ(flyer.velocity.y, -8.f);
    EXPECT_EQ(flyer.position, sf::Vector2f(100, 100));
}

// --- Handed-in keys -----------------------------------------------------------------------

TEST_F(PlayerTest, APlayerHandedKeysSteersByThemAndNotByTheKeyboard)
{
    // A platform floor, because the last part drops through it. A solid one would ignore Down from
    // either source.
    Level level = floorOf(platformBlock());
    Player player = standingPlayer(level);
    hold({sf::Keyboard::Left});
    HandedKeys keys;
    // The player goes on reading this same object, as the changes made to it below take effect. It
    // must therefore outlive the player's updates.
    player.useController(keys);

    keys.rightHeld = true;
    player.update(level);
    EXPECT_EQ(player.velocity.x, 0.5f);
    EXPECT_FALSE(player.facingLeft);

    keys.rightHeld = false;
    keys.leftHeld = true;
    // The first of these updates takes the speed from 0.5 to 0 and the second to -0.5.
    player.update(level);
    player.update(level);
    EXPECT_EQ(player.velocity.x, -0.5f) << "two steps of 0.5 back";
    EXPECT_TRUE(player.facingLeft);

    keys.leftHeld = false;
    hold({sf::Keyboard::Down, sf::Keyboard::Right});
    player.update(level);
    EXPECT_TRUE(player.isOnGround()) << "the keyboard's Down drops nothing";
    keys.downHeld = true;
    const float y = player.position.y;
    player.update(level);
    EXPECT_FALSE(player.isOnGround());
    EXPECT_GT(player.position.y, y) << "through the platform";
}

TEST_F(PlayerTest, CopyAssignmentTakesThePlayerState)
{
    Player source(sf::Vector2f(30, 40));
    // The flags and the angle are set to values a newly built player doesn't have, so that a field
    // left out of the assignment would show.
    source.facingLeft = true;
    source.doubleJumpUsed = true;
    source.spinning = true;
    source.spinAngle = 70;
    source.blockedDown = true;

    Player player;
    player = source;

    EXPECT_EQ(player.name, "Player");
    EXPECT_EQ(player.position, sf::Vector2f(30, 40));
    EXPECT_TRUE(player.facingLeft && player.doubleJumpUsed && player.spinning && player.isOnGround());
    EXPECT_EQ(player.spinAngle, 70.f);
}

}
