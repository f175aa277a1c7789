/*
 * Checks how an object moves through a grid of 32-pixel cells: where it stops, which contacts it
 * reports, and when it moves at all. Tests call moveAndCollide for a single move with a given
 * distance, or update for the whole path through step mode, gravity and the move. A contact means
 * touching a face and is reported afresh with each move, while onBlocked means that motion was
 * stopped. RecordingObject logs both, to be compared with the flags and the stored records. The
 * state of the step key is static, so the fixture resets it around each test.
 */
#include "objects/SolidObject.h"

#include "doubles/FakeInput.h"
#include "objects/ObjectTestSupport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Records every callback, and the velocity the object had when it was blocked.
class RecordingObject : public SolidObject {
public:
    // Acceleration is zero unless a test passes one, so the velocity a test sets changes through
    // collisions alone.
    explicit RecordingObject(sf::Vector2f position, sf::Vector2f size = {16, 16}, sf::Vector2f acceleration = {0, 0})
        : SolidObject("Box", size, acceleration, position, {0, 0}, "")
    {
    }

    void onContact(int x, int y, const LevelBlock& block, int side) override
    {
        contactCalls.emplace_back(x, y, block, side);
        // Hands the contact on to the base class after logging it, so the override watches without
        // replacing the normal handling. The log has no size limit, unlike the object's own
        // records.
        SolidObject::onContact(x, y, block, side);
    }

    // Both lists grow together, so entries with the same index belong to the same call. The
    // velocity is copied here because the order matters: the object must already have been stopped
    // on that axis when the callback runs.
    void onBlocked(int side) override
    {
        blockedCalls.push_back(side);
        velocityWhenBlocked.push_back(velocity);
    }

    // Clears the logs and nothing else: position, flags and stored contacts stay, so a test can
    // bring the object into place first and then look at later updates alone.
    void forgetCalls()
    {
        contactCalls.clear();
        blockedCalls.clear();
        velocityWhenBlocked.clear();
    }

    Records contactCalls;
    std::vector<int> blockedCalls;
    std::vector<sf::Vector2f> velocityWhenBlocked;
};

// The four flags as one value that can be compared and printed. The tables fill it by position, so
// the order left, right, down, up must stay the same here, in flagsOf and in each table.
struct Flags {
    bool left, right, down, up;
    bool operator==(const Flags& other) const
    {
        return left == other.left && right == other.right && down == other.down && up == other.up;
    }
};

void PrintTo(const Flags& f, std::ostream* out)
{
    *out << "{left " << f.left << ", right " << f.right << ", down " << f.down << ", up " << f.up << "}";
}

Flags flagsOf(const SolidObject& object)
{
    return {object.isBlockedLeft(), object.isBlockedRight(), object.isBlockedDown(), object.isBlockedUp()};
}

// Fixture that resets the static step key state, so that no test inherits a press from another
// object. Keys pressed on input are the ones objects read unless they were handed a controller.
class SolidObjectTest : public testing::Test {
protected:
    void SetUp() override { SolidObject::stepKeyWasDown = false; }
    void TearDown() override { SolidObject::stepKeyWasDown = false; }

    FakeInput input;
};

// --- Landing, standing, walls and ceilings -------------------------------------------------

struct LandingCase {
    std::string name;
    LevelBlock block;
};

void PrintTo(const LandingCase& c, std::ostream* out)
{
    *out << c.name;
}

class Landing : public SolidObjectTest, public testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, StopsOnTheTopFaceAndStands)
{
    // The block in row 4 has its top at 4 * 32 = 128. The box starts with its bottom at 126 and
    // wants to move 6, but 2 pixels bring it to the face, so it ends at 128 - 16 = 112.
    Level level = levelWith({{3, 4, GetParam().block}});
    RecordingObject box({100, 110});
    box.velocity = {0, 6};

    box.moveAndCollide(level, box.velocity);

    EXPECT_EQ(box.position, sf::Vector2f(100, 112));
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(flagsOf(box), (Flags{false, false, true, false}));
    EXPECT_EQ(fields(storedContacts(box)), fields(Records{ContactRecord(3, 4, GetParam().block, Down)}));
    EXPECT_EQ(box.velocity, sf::Vector2f(0, 0));
    EXPECT_EQ(box.blockedCalls, std::vector<int>{Down});
    // The callback comes after the velocity was stopped.
    EXPECT_EQ(box.velocityWhenBlocked, std::vector<sf::Vector2f>{sf::Vector2f(0, 0)});
}

// From above, a platform holds an object just as a solid block does.
INSTANTIATE_TEST_SUITE_P(SolidObject, Landing,
    testing::Values(LandingCase{"Solid", solidBlock()}, LandingCase{"Platform", platformBlock()}),
    [](const testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

TEST_F(SolidObjectTest, StandingStillKeepsTouchingWithoutBeingBlockedAgain)
{
    Level level = levelWith({{3, 4, solidBlock()}});
    RecordingObject box({100, 110}, {16, 16}, {0, 0.5f});
    box.velocity = {0, 6};
    box.moveAndCollide(level, box.velocity);
    // The landing has its own calls; they are dropped so that the counts below belong to the three
    // updates of standing.
    box.forgetCalls();

    for (int update = 0; update < 3; ++update)
        box.update(level);

    EXPECT_EQ(box.position, sf::Vector2f(100, 112));
    EXPECT_EQ(box.velocity, sf::Vector2f(0, 0)) << "no gravity while standing";
    // One contact per update: touching is reported anew by each move, even when nothing moves.
    EXPECT_EQ(fields(box.contactCalls), fields(Records(3, ContactRecord(3, 4, solidBlock(), Down))));
    // With no gravity added on the ground the velocity is 0, so there is no motion to stop and
    // onBlocked stays silent.
    EXPECT_TRUE(box.blockedCalls.empty());
}

TEST_F(SolidObjectTest, WalkingIntoAWallStopsAtItsFace)
{
    // Floor under the box and under the wall; the wall's own floor cell is covered by the wall.
    Level level = levelWith({{3, 4, solidBlock()}, {4, 4, solidBlock()}, {4, 3, solidBlock()}});
    RecordingObject box({110, 112});
    // The wall's face is at x 128 and the box's right edge at 126, so 2 of the 3 pixels are left
    // and the box stops at 112.
    box.velocity = {3, 0};

    box.moveAndCollide(level, box.velocity);

    EXPECT_EQ(box.position, sf::Vector2f(112, 112));
    EXPECT_EQ(fields(storedContacts(box)),
        fields(Records{ContactRecord(3, 4, solidBlock(), Down), ContactRecord(4, 3, solidBlock(), Right)}));
    EXPECT_EQ(flagsOf(box), (Flags{false, true, true, false}));
    EXPECT_EQ(box.velocity, sf::Vector2f(0, 0));
    // The floor is touched as well, but there was no downward motion, so the wall is the one side
    // that blocked.
    EXPECT_EQ(box.blockedCalls, std::vector<int>{Right});
}

TEST_F(SolidObjectTest, JumpingIntoACeilingStopsUnderIt)
{
    Level level = levelWith({{3, 3, solidBlock()}});
    RecordingObject box({100, 130});
    // The ceiling cell ends at y 128. Without it the whole part of -9.5 would take the box from
    // 130 to 121.
    box.velocity = {0, -9.5f};

    box.moveAndCollide(level, box.velocity);

    EXPECT_EQ(box.position, sf::Vector2f(100, 128));
    EXPECT_EQ(fields(storedContacts(box)), fields(Records{ContactRecord(3, 3, solidBlock(), Up)}));
    EXPECT_EQ(flagsOf(box), (Flags{false, false, false, true}));
    EXPECT_EQ(box.velocity, sf::Vector2f(0, 0));
    EXPECT_EQ(box.blockedCalls, std::vector<int>{Up});
}

struct PassCase {
    std::string name;
    sf::Vector2f start;
    sf::Vector2f velocity;
    sf::Vector2f end;
};

void PrintTo(const PassCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlatformPass : public SolidObjectTest, public testing::WithParamInterface<PassCase> {};

TEST_P(PlatformPass, MovesIntoThePlatformWithoutContact)
{
    // The platform covers x 96 to 128 and y 128 to 160. It carries what comes down on its top face
    // and lets everything in this table through.
    Level level = levelWith({{3, 4, platformBlock()}});
    RecordingObject box(GetParam().start);
    box.velocity = GetParam().velocity;

    box.moveAndCollide(level, box.velocity);

    EXPECT_EQ(box.position, GetParam().end);
    EXPECT_TRUE(box.contactCalls.empty());
    EXPECT_EQ(flagsOf(box), (Flags{false, false, false, false}));
    // The velocity is kept as well: passing through a platform costs no speed.
    EXPECT_EQ(box.velocity, GetParam().velocity);
}

// From below, the top edge goes from 165 to 155, inside the cell. From the left, the right edge
// goes from 86 to 98, two pixels in. From the right, the left edge ends at 128, exactly on the
// platform's side, and even that touch isn't reported.
INSTANTIATE_TEST_SUITE_P(SolidObject, PlatformPass,
    testing::Values(PassCase{"FromBelow", {100, 165}, {0, -10}, {100, 155}},
        PassCase{"FromTheSide", {70, 130}, {12, 0}, {82, 130}},
        PassCase{"FromTheOtherSide", {140, 130}, {-12, 0}, {128, 130}}),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

struct PullBackCase {
    std::string name;
    int blockX, blockY;
    LevelBlock block;
    sf::Vector2f start;
    sf::Vector2f delta;
    sf::Vector2f end;
};

void PrintTo(const PullBackCase& c, std::ostream* out)
{
    *out << c.name;
}

class PullBack : public SolidObjectTest, public testing::WithParamInterface<PullBackCase> {};

// One pixel inside a cell and moving one pixel further: the cell would pull the box back by one,
// the same size as the move, so the move found first stays (this is how a dropped player keeps
// falling through its platform).
TEST_P(PullBack, OfEqualSizeDoesNotReplaceTheMove)
{
    Level level = levelWith({{GetParam().blockX, GetParam().blockY, GetParam().block}});
    RecordingObject box(GetParam().start);

    box.moveAndCollide(level, GetParam().delta);

    EXPECT_EQ(box.position, GetParam().end);
}

// In the first case the bottom is at 113 + 16 = 129, one pixel below the face at 128. Pulling back
// would be -1 and the move is 1: equal size, so the move wins and y becomes 114. The second case
// is the same, turned sideways.
INSTANTIATE_TEST_SUITE_P(SolidObject, PullBack,
    testing::Values(PullBackCase{"IntoPlatformBelow", 3, 4, platformBlock(), {100, 113}, {0, 1}, {100, 114}},
        PullBackCase{"IntoWallOnTheRight", 4, 3, solidBlock(), {113, 96}, {1, 0}, {114, 96}}),
    [](const testing::TestParamInfo<PullBackCase>& info) { return info.param.name; });

struct OpenSpaceCase {
    std::string name;
    sf::Vector2f velocity;
    sf::Vector2f moved;
};

void PrintTo(const OpenSpaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenSpace : public SolidObjectTest, public testing::WithParamInterface<OpenSpaceCase> {};

// The part after the point is dropped towards zero in both directions: 1.5 moves by 1, and -2.7 by
// -2, not -3. The velocity keeps its fraction, so slow speeds can still build up under
// acceleration.
TEST_P(OpenSpace, MovesByWholePixelsOnly)
{
    Level level = levelWith({});
    RecordingObject box({100, 100});
    box.velocity = GetParam().velocity;

    box.moveAndCollide(level, box.velocity);

    EXPECT_EQ(box.position - sf::Vector2f(100, 100), GetParam().moved);
    EXPECT_EQ(box.velocity, GetParam().velocity);
    EXPECT_TRUE(box.contactCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(SolidObject, OpenSpace,
    testing::Values(OpenSpaceCase{"BelowOnePixel", {0.5f, 0.9f}, {0, 0}},
        OpenSpaceCase{"Fractions", {1.5f, -2.7f}, {1, -2}}, OpenSpaceCase{"NegativeFraction", {-0.9f, 0}, {0, 0}},
        OpenSpaceCase{"Still", {0, 0}, {0, 0}}),
    [](const testing::TestParamInfo<OpenSpaceCase>& info) { return info.param.name; });

TEST_F(SolidObjectTest, ZeroVelocityStillFindsContactsButIsNeverBlocked)
{
    Level level = levelWith({{3, 4, solidBlock()}, {4, 4, solidBlock()}, {4, 3, solidBlock()}});
    // The box stands on the floor with its right edge on the wall's face, so both touch before
    // anything moves.
    RecordingObject box({112, 112});

    // A move of zero runs the contact search without changing the position; later tests use it to
    // ask what an object touches where it stands.
    box.moveAndCollide(level, {0, 0});

    EXPECT_EQ(box.position, sf::Vector2f(112, 112));
    EXPECT_EQ(flagsOf(box), (Flags{false, true, true, false}));
    EXPECT_EQ(box.contactCalls.size(), 2u);
    EXPECT_TRUE(box.blockedCalls.empty());
}

TEST_F(SolidObjectTest, BottomCornerOnABlockStandsButHasNoSideContact)
{
    Level level = levelWith({{3, 4, solidBlock()}});
    RecordingObject box({80, 112}); // right edge on the block's left edge, bottom on its top

    box.moveAndCollide(level, {0, 0});

    // The two directions differ: a shared corner is enough to stand on a block, but a side contact
    // needs some overlap in height.
    EXPECT_EQ(flagsOf(box), (Flags{false, false, true, false}));
    EXPECT_EQ(fields(storedContacts(box)), fields(Records{ContactRecord(3, 4, solidBlock(), Down)}));
}

TEST_F(SolidObjectTest, ContactTestsSeeAPositionChangedByAnEarlierCallback)
{
    // Lifts itself off the floor on the first contact: the next floor cell no longer touches.
    class Lifting : public RecordingObject {
    public:
        using RecordingObject::RecordingObject;
        // Calls the logging version first, so the contact that causes the lift is on record before
        // the position changes.
        void onContact(int x, int y, const LevelBlock& block, int side) override
        {
            RecordingObject::onContact(x, y, block, side);
            // The bottom goes from 128 to 127, one pixel clear of the floor.
            position.y -= 1;
        }
    };
    Level level = levelWith({{3, 4, solidBlock()}, {4, 4, solidBlock()}});
    Lifting box({120, 112}); // over both floor cells

    // The second cell is tested against the lifted box. Bounds worked out once before the loop
    // over the cells would still touch it and give a second contact.
    box.moveAndCollide(level, {0, 0});

    EXPECT_EQ(fields(box.contactCalls), fields(Records{ContactRecord(3, 4, solidBlock(), Down)}));
}

// --- The border of the grid ----------------------------------------------------------------

struct BorderCase {
    std::string name;
    int blockX, blockY;
    sf::Vector2f position;
    Flags expected;
};

void PrintTo(const BorderCase& c, std::ostream* out)
{
    *out << c.name;
}

class Border : public SolidObjectTest, public testing::WithParamInterface<BorderCase> {};

TEST_P(Border, FacesOnTheGridBorderNeverReport)
{
    Level level = levelWith({{GetParam().blockX, GetParam().blockY, solidBlock()}});
    RecordingObject box(GetParam().position);

    // No movement, so the flags depend on position alone. The box in each case lies against one
    // outer face or corner of the block.
    box.moveAndCollide(level, {0, 0});

    EXPECT_EQ(flagsOf(box), GetParam().expected);
    // Nothing may be reported without being stored, or the other way round; a single block stays
    // well below the limit on records.
    EXPECT_EQ(storedContacts(box).size(), box.contactCalls.size());
}

// The grid spans 20 * 32 = 640 by 15 * 32 = 480 pixels, and faces lying on that outline don't
// count. The last column's top face at y 160 lies inside, so a box touching just its corner at x
// 640 still stands on it. The block in row 1 has its top at 32, also inside, and carries as usual.
INSTANTIATE_TEST_SUITE_P(SolidObject, Border,
    testing::Values(BorderCase{"TopRowHasNoTop", 5, 0, {160, -16}, {false, false, false, false}},
        BorderCase{"FirstColumnHasNoLeftFace", 0, 3, {-16, 100}, {false, false, false, false}},
        BorderCase{"LastColumnHasNoRightFace", 19, 3, {640, 100}, {false, false, false, false}},
        BorderCase{"LastRowHasNoBottom", 3, 14, {100, 480}, {false, false, false, false}},
        // Just outside the grid, the ring of cells around the box still reaches the last column.
        BorderCase{"CornerOfLastColumnFromOutside", 19, 5, {640, 144}, {false, false, true, false}},
        BorderCase{"SecondRowHasATop", 5, 1, {160, 16}, {false, false, true, false}}),
    [](const testing::TestParamInfo<BorderCase>& info) { return info.param.name; });

TEST_F(SolidObjectTest, BlockInTheTopRowHoldsButNeverCarries)
{
    Level level = levelWith({{5, 0, solidBlock()}});
    RecordingObject box({160, -16}, {16, 16}, {0, 0.5f});

    for (int update = 0; update < 4; ++update)
        box.update(level);

    // The box can't enter the solid cell, but as its top face isn't reported as a contact, the box
    // isn't standing and its velocity isn't stopped.
    EXPECT_EQ(box.position, sf::Vector2f(160, -16)) << "held in place by the sweep";
    EXPECT_FALSE(box.isOnGround());
    // Four updates of 0.5 each, since gravity is left out for an object on the ground alone.
    EXPECT_EQ(box.velocity.y, 2.f) << "gravity keeps adding up";

    level.setBlock(5, 0, LevelBlock());
    // Gravity makes the speed 2.5, of which the 2 whole pixels are moved now that the cell is
    // empty.
    box.update(level);
    EXPECT_EQ(box.position, sf::Vector2f(160, -16 + 2)) << "falls at the speed it gathered";
}

TEST_F(SolidObjectTest, OutsideTheGridMovesFreelyUnderAcceleration)
{
    Level level = levelWith({});
    RecordingObject box({-200, -200}, {16, 16}, {0, 0.5f});

    // The fractions dropped from a move aren't carried into the next one: carrying them over would
    // give 5 pixels in total, where the box moves 4.
    for (int update = 0; update < 4; ++update)
        box.update(level);

    // Velocities 0.5, 1, 1.5, 2 move it by 0, 1, 1, 2.
    EXPECT_EQ(box.position, sf::Vector2f(-200, -196));
    EXPECT_EQ(box.velocity, sf::Vector2f(0, 2));
    EXPECT_EQ(flagsOf(box), (Flags{false, false, false, false}));
    EXPECT_TRUE(box.contactCalls.empty());
}

// Cell indices of such positions don't fit an int; run this in the sanitizer build too.
class FarOutside : public SolidObjectTest, public testing::WithParamInterface<sf::Vector2f> {};

TEST_P(FarOutside, ExaminesNoCell)
{
    Level level = levelWith({});
    // The grid is filled completely, so any index that wrapped round or was clamped into the grid
    // would hit a block and show up as a contact.
    for (int x = 0; x < level.width; ++x)
        for (int y = 0; y < level.height; ++y)
            level.setBlock(x, y, solidBlock());
    RecordingObject box(GetParam(), {16, 16}, {0, 0.5f});
    box.velocity = {3, 5};

    // Converting a float to an int that can't hold it is undefined in C++, so the range has to be
    // settled before any cell index is made. Both calls go through that check, one with motion to
    // the right and down, the other to the left and up.
    box.update(level);
    box.moveAndCollide(level, {-7, -9});

    // The position isn't compared: a NaN is unequal even to itself, and far-out floats are too
    // coarse to show a move of a few pixels.
    EXPECT_TRUE(box.contactCalls.empty());
    EXPECT_EQ(flagsOf(box), (Flags{false, false, false, false}));
    EXPECT_TRUE(box.blockedCalls.empty());
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
// INT_MAX has no exact float, so the literal rounds up to 2^31; times the cell size of 32 that is
// 2^36. Dividing by 32 again gives 2^31, one more than an int can hold.
const float intMaxCells = 2147483647.f * 32; // 2^36: the first cell index past INT_MAX

// In each entry one axis is out of range and the other is an ordinary 100, so each axis has to be
// checked for itself.
INSTANTIATE_TEST_SUITE_P(SolidObject, FarOutside,
    testing::Values(sf::Vector2f(1e12f, 100), sf::Vector2f(-1e12f, 100), sf::Vector2f(100, 1e12f),
        sf::Vector2f(100, -1e12f), sf::Vector2f(intMaxCells, 100), sf::Vector2f(-intMaxCells, 100),
        sf::Vector2f(100, intMaxCells), sf::Vector2f(100, -intMaxCells - 32), sf::Vector2f(nan, 100),
        sf::Vector2f(100, nan), sf::Vector2f(inf, 100), sf::Vector2f(-inf, 100), sf::Vector2f(100, inf),
        sf::Vector2f(100, -inf)));

// --- Contact records ---------------------------------------------------------------------

TEST_F(SolidObjectTest, KeepsOnlyTheFirstEightContactsButFlagsThemAll)
{
    // A 96 x 64 box wedged between a ceiling and a floor, five cells each, with a wall on the right
    // of its last ceiling cell. Found column by column: Up, Down for columns 2 to 5, then Right and
    // Down in column 6.
    std::vector<std::tuple<int, int, LevelBlock>> blocks;
    // The ceiling row ends at y 96 and the floor row starts at 160, a gap of exactly 64. The box
    // spans x 96 to 192, so it touches columns 2 and 6 merely at their edges, and they count too.
    for (int x = 2; x <= 6; ++x) {
        blocks.emplace_back(x, 2, solidBlock());
        blocks.emplace_back(x, 5, solidBlock());
    }
    // This wall covers the lower face of the ceiling cell above it, which therefore doesn't
    // report: 4 * 2 + 2 = 10 contacts in all.
    blocks.emplace_back(6, 3, solidBlock());
    Level level = levelWith(blocks);
    RecordingObject box({96, 96}, {96, 64});

    box.moveAndCollide(level, {0, 0});

    // Built in the order of the search, column by column and from top to bottom within each,
    // because the comparison depends on the order.
    Records found;
    for (int x = 2; x <= 5; ++x) {
        found.emplace_back(x, 2, solidBlock(), Up);
        found.emplace_back(x, 5, solidBlock(), Down);
    }
    found.emplace_back(6, 3, solidBlock(), Right);
    found.emplace_back(6, 5, solidBlock(), Down);
    EXPECT_EQ(fields(box.contactCalls), fields(found));
    // Columns 2 to 5 fill the eight slots, so both contacts of column 6 are lost from the records
    // while their flags are still set.
    EXPECT_EQ(fields(storedContacts(box)), fields(Records(found.begin(), found.begin() + 8)));
    EXPECT_EQ(flagsOf(box), (Flags{false, true, true, true}));
    EXPECT_FALSE(box.getContact(Right).isValid()) << "blocked to the right, but that record was dropped";

    // The next move starts the records afresh.
    box.moveAndCollide(level, {0, 0});
    // Still eight: the earlier records were replaced and not added to.
    EXPECT_EQ(storedContacts(box).size(), 8u);
}

TEST_F(SolidObjectTest, GetContactNeedsTheFlagAndAMatchingRecord)
{
    Level level = levelWith({{3, 4, solidBlock()}, {4, 4, solidBlock()}, {4, 3, solidBlock()}});
    RecordingObject box({112, 112});
    box.moveAndCollide(level, {0, 0});

    EXPECT_EQ(fields(box.getContact(Down)), fields(ContactRecord(3, 4, solidBlock(), Down)));
    EXPECT_EQ(fields(box.getContact(Right)), fields(ContactRecord(4, 3, solidBlock(), Right)));
    EXPECT_EQ(fields(box.getContact(Left)), fields(ContactRecord()));
    EXPECT_EQ(fields(box.getContact(Up)), fields(ContactRecord()));
    // 7 is not a side. An unknown value gets the empty record, like a side that isn't blocked.
    EXPECT_EQ(fields(box.getContact(7)), fields(ContactRecord()));

    // The record itself is still stored. The flag is asked first, so clearing it is enough to hide
    // the contact.
    box.blockedDown = false; // as a drop-through does
    EXPECT_FALSE(box.getContact(Down).isValid());
}

TEST_F(SolidObjectTest, EmptyRecordIsInvalid)
{
    const ContactRecord empty;
    // The negative cell coordinates are what mark a record as empty; Up is merely the side it
    // starts with, so the side alone says nothing.
    EXPECT_EQ(fields(empty), std::make_tuple(-1, -1, int(Up), std::string("Empty"), 0, 0, false, false));
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(ContactRecord(3, -1, solidBlock(), Down).isValid());
    EXPECT_FALSE(ContactRecord(-1, 3, solidBlock(), Down).isValid());
    // Cell 0, 0 is a real one, and one negative coordinate is enough to make a record invalid.
    EXPECT_TRUE(ContactRecord(0, 0, solidBlock(), Down).isValid());
}

// --- Last bounds -------------------------------------------------------------------------

TEST_F(SolidObjectTest, LastBoundsAreWhereTheLastMoveStarted)
{
    Level level = levelWith({});
    RecordingObject box({100, 110});
    box.velocity = {3, 4};
    box.update(level);
    ASSERT_EQ(box.position, sf::Vector2f(103, 114));

    // Standard output is captured because the warning for rotated objects is part of what is
    // tested. GoogleTest allows one capture at a time, so it is read, and thereby ended, before
    // the next one starts.
    testing::internal::CaptureStdout();
    const sf::FloatRect last = box.getLastBounds();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(last, sf::FloatRect(100, 110, 16, 16));

    box.origin = {4, 2};
    box.setRotation(0.5f);
    testing::internal::CaptureStdout();
    const sf::FloatRect rotated = box.getLastBounds();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "getLastBounds() does not work for rotated objects.\n");
    // The bounds start at the last position less the origin: 100 - 4 = 96 and 110 - 2 = 108. The
    // rotation causes the message but isn't worked into the box.
    EXPECT_EQ(rotated, sf::FloatRect(96, 108, 16, 16)) << "still the unrotated box";
}

// --- Step mode ---------------------------------------------------------------------------

TEST_F(SolidObjectTest, StepModeMovesOncePerFreshPressOfU)
{
    Level level = levelWith({});
    RecordingObject box({100, 100}, {16, 16}, {0, 0.5f});
    box.stepMode = true;

    struct Step {
        bool uDown;
        int movesSoFar;
    };
    // U held over three updates gives one move. It has to be released and pressed again for the
    // next, which the last four steps show twice.
    const Step steps[] = {{false, 0}, {false, 0}, {true, 1}, {true, 1}, {true, 1}, {false, 1}, {true, 2},
        {false, 2}, {true, 3}};
    int update = 0;
    for (const Step& step : steps) {
        if (step.uDown)
            input.press(sf::Keyboard::U);
        else
            input.release(sf::Keyboard::U);
        box.update(level);
        ++update;
        // Each move adds the acceleration once.
        EXPECT_EQ(box.velocity.y, 0.5f * static_cast<float>(step.movesSoFar)) << "after update " << update;
        // The state is kept up to date by updates that don't move too; otherwise a release while
        // frozen would go unnoticed and the next press wouldn't count as fresh.
        EXPECT_EQ(SolidObject::stepKeyWasDown, step.uDown) << "after update " << update;
    }
}

TEST_F(SolidObjectTest, FrozenInStepModeKeepsItsContacts)
{
    Level level = levelWith({{3, 4, solidBlock()}});
    RecordingObject box({100, 112}, {16, 16}, {0, 0.5f});
    box.velocity = {2, 0};
    // Finds the floor under the box without using the velocity of 2, which is left for the frozen
    // update to ignore.
    box.moveAndCollide(level, {0, 0});
    box.forgetCalls();
    box.stepMode = true;

    box.update(level);

    EXPECT_EQ(box.position, sf::Vector2f(100, 112));
    EXPECT_EQ(box.velocity, sf::Vector2f(2, 0));
    EXPECT_TRUE(box.contactCalls.empty());
    // The old contacts are cleared by a move, not by an update as such, so a frozen object still
    // knows what it stands on.
    EXPECT_EQ(fields(storedContacts(box)), fields(Records{ContactRecord(3, 4, solidBlock(), Down)}));
}

TEST_F(SolidObjectTest, WithoutStepModeUIsIgnored)
{
    Level level = levelWith({});
    RecordingObject box({100, 100}, {16, 16}, {0, 0.5f});
    input.press(sf::Keyboard::U);

    for (int update = 0; update < 3; ++update)
        box.update(level);

    // All three updates moved, 3 * 0.5, although U was held from the start.
    EXPECT_EQ(box.velocity.y, 1.5f);
    // The key is followed outside step mode as well. Switching step mode on while U is held
    // therefore gives no move until the next press.
    EXPECT_TRUE(SolidObject::stepKeyWasDown);
}

TEST_F(SolidObjectTest, StepModeGoesByTheHandedKeysAndSaysWhetherEachUpdateMoved)
{
    Level level = levelWith({});
    RecordingObject box({100, 100}, {16, 16}, {0, 0.5f});
    HandedKeys keys;
    box.useController(keys);
    input.press(sf::Keyboard::U); // the keyboard's step key, held throughout, is not the one read

    struct Step {
        bool stepMode;
        bool stepKey;
        bool moves;
    };
    // The last two steps show the change of mode: with step mode off the held key has no effect on
    // moving, and once it is on again the same long press is not a fresh one.
    const Step steps[] = {{false, false, true}, {true, false, false}, {true, true, true}, {true, true, false},
        {true, false, false}, {true, true, true}, {false, true, true}, {true, true, false}};
    int moves = 0;
    int update = 0;
    for (const Step& step : steps) {
        box.stepMode = step.stepMode;
        keys.stepKeyHeld = step.stepKey;
        box.update(level);
        ++update;
        moves += step.moves ? 1 : 0;
        EXPECT_EQ(box.movedInLastUpdate(), step.moves) << "update " << update;
        // Each update that moves adds the acceleration once, so the speed counts the moves made so
        // far.
        EXPECT_EQ(box.velocity.y, 0.5f * static_cast<float>(moves)) << "update " << update;
        // Follows the handed key, up and down, while the keyboard's U stays down the whole time.
        EXPECT_EQ(SolidObject::stepKeyWasDown, step.stepKey) << "update " << update;
    }
}

TEST_F(SolidObjectTest, ARecordedVerdictMovesOrHoldsAndLeavesTheStepKeysStateAlone)
{
    Level level = levelWith({});
    struct Case {
        const char* what;
        bool stepMode;
        bool stepKeyWasDown;
        bool recordedMove;
    };
    const Case cases[] = {{"held while not in step mode", false, false, false},
        {"moved in step mode with no fresh press", true, true, true},
        {"moved in step mode, the step key up", true, false, true},
        {"held in step mode", true, false, false}};
    for (const Case& c : cases) {
        // The cases share one loop, so a failure needs this text to say which of them it belongs
        // to.
        SCOPED_TRACE(c.what);
        RecordingObject box({100, 100}, {16, 16}, {0, 0.5f});
        box.stepMode = c.stepMode;
        HandedKeys keys;
        // The opposite of the stored state, so an update that took over the key would change
        // stepKeyWasDown and fail the last check.
        keys.stepKeyHeld = !c.stepKeyWasDown;
        // Once a recorded value is present it decides alone: it can hold an object outside step
        // mode and move one inside it, whatever the step key does.
        keys.recorded = c.recordedMove;
        box.useController(keys);
        SolidObject::stepKeyWasDown = c.stepKeyWasDown;

        box.update(level);

        EXPECT_EQ(box.movedInLastUpdate(), c.recordedMove);
        EXPECT_EQ(box.velocity.y, c.recordedMove ? 0.5f : 0.f);
        // A held update returns without noting where a move started, so lastPosition keeps its
        // initial 0, 0.
        EXPECT_EQ(box.lastPosition, c.recordedMove ? sf::Vector2f(100, 100) : sf::Vector2f(0, 0));
        EXPECT_EQ(SolidObject::stepKeyWasDown, c.stepKeyWasDown);
    }
}

// --- Construction and copying ------------------------------------------------------------

TEST_F(SolidObjectTest, ConstructorStoresItsValuesAndStartsEmpty)
{
    const SolidObject object("Crate", {20, 10}, {0, 0.25f}, {5, 6}, {2, 3}, "crate.png");
    EXPECT_EQ(object.name, "Crate");
    EXPECT_EQ(object.size, sf::Vector2f(20, 10));
    EXPECT_EQ(object.acceleration, sf::Vector2f(0, 0.25f));
    EXPECT_EQ(object.position, sf::Vector2f(5, 6));
    EXPECT_EQ(object.origin, sf::Vector2f(2, 3));
    EXPECT_EQ(object.textureFileName, "crate.png");
    EXPECT_EQ(object.velocity, sf::Vector2f(0, 0));
    // lastPosition doesn't start at the given position, so the last bounds mean nothing until the
    // object has moved once.
    EXPECT_EQ(object.lastPosition, sf::Vector2f(0, 0));
    EXPECT_FALSE(object.stepMode);
    EXPECT_EQ(flagsOf(object), (Flags{false, false, false, false}));
    EXPECT_TRUE(storedContacts(object).empty());
}

TEST_F(SolidObjectTest, CopyAssignmentCopiesTheMovementState)
{
    Level level = levelWith({{3, 4, solidBlock()}});
    SolidObject original("Box", {16, 16}, {0, 0.5f}, {100, 110}, {0, 0}, "");
    original.velocity = {0, 6};
    original.stepMode = true;
    // Moves onto the block before copying, so that there are flags and a stored contact to take
    // over and the comparison isn't between two sets of defaults.
    original.moveAndCollide(level, original.velocity);

    SolidObject copy;
    copy = original;

    EXPECT_EQ(copy.position, original.position);
    EXPECT_EQ(copy.acceleration, original.acceleration);
    EXPECT_TRUE(copy.stepMode);
    EXPECT_EQ(flagsOf(copy), flagsOf(original));
    EXPECT_EQ(fields(storedContacts(copy)), fields(storedContacts(original)));
}

}
