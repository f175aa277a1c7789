// The editor's session as the game hands it the window's keys and the mouse
// by cell: the brush's kinds, the palette's state, painting with either
// button, resizing in the palette, and which presses a stroke may act on.

#include "editor/EditorSession.h"

#include "editor/ClipText.h"
#include "editor/SessionDriver.h"
#include "level/LevelExpectations.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const LevelBlock emptyBlock("Empty", 0, 0, false, false);
// What the left button paints while the session's brush is still the default one.
const LevelBlock editorBlock("Block", 4, 4, true, false);

// The braces zero the whole event, so no field is left unset; this suits events that carry nothing
// but their type, such as a change of focus.
sf::Event eventOf(sf::Event::EventType type)
{
    sf::Event event{};
    event.type = type;
    return event;
}

// A 20 x 15 grid to edit.
class EditorSessionTest : public ::testing::Test, protected SessionDriver {
protected:
    void SetUp() override
    {
        // Changes made through setUpLevel are not steps of the history, which is why the tests
        // below can expect 0 steps after it.
        setUpLevel([&](Level& level) { level.newLevel(20, 15); });
    }

    // Holds the left button over the cell for one update, then lets go.
    std::string paintAt(int x, int y)
    {
        mouse.at = sf::Vector2i(x, y);
        pressButton(sf::Mouse::Left);
        const std::string lines = updateOnce();
        release(sf::Mouse::Left);
        // This update lets the session see the button up and end the stroke. Without it the next
        // paint could join this one, and the tests that undo stroke by stroke would count wrong.
        // What it prints is not returned.
        updateOnce();
        return lines;
    }
};

TEST_F(EditorSessionTest, KeysOneToFourChooseTheKindInsideAndOutsideThePalette)
{
    // Key 1 comes last because the brush starts as a Block: pressed first, it would pass even if
    // the key did nothing.
    const std::vector<std::pair<sf::Keyboard::Key, Brush::Kind>> keys = {{sf::Keyboard::Num2, Brush::Kind::Platform},
        {sf::Keyboard::Num3, Brush::Kind::Decoration}, {sf::Keyboard::Num4, Brush::Kind::Eraser},
        {sf::Keyboard::Num1, Brush::Kind::Block}};
    for (const bool open : {false, true}) {
        // Set directly rather than with Tab, so this test does not depend on how the palette is
        // opened.
        session.paletteOpen = open;
        for (const auto& [key, kind] : keys) {
            EXPECT_EQ(press(keyPress(key)), "");
            EXPECT_EQ(session.brush.kind, kind);
        }
    }
}

// The goal and the start bring the tileset's flag and signpost; the kinds
// to build with share the picture picked last, and each gets its picture
// back after the others.
TEST_F(EditorSessionTest, TheGoalAndTheStartBringTheirOwnPicturesAndEveryKindGetsItsPictureBack)
{
    using Key = sf::Keyboard;
    // Each step sets exactly one of the three optionals. The loop tries the key, then the picture,
    // and otherwise reads the cell without checking, so a step with none of them is not allowed.
    struct Step {
        std::optional<Key::Key> key;         // a kind's key, or
        std::optional<sf::Vector2i> picked;  // a picture chosen in the palette, or
        std::optional<LevelBlock> middle;    // a middle-click pick of a cell holding this
        Brush::Kind kind;
        sf::Vector2i picture;
    };
    // The steps build on each other, so their order matters. Picture 1,3, picked for the platform,
    // comes back for the decoration, the eraser and the block, while the goal keeps 5,2 until it
    // is given 2,0. The Dirt cell picked near the end then changes the shared picture to 1,1,
    // which the decoration shows in the last step, and the goal still has 2,0.
    const std::vector<Step> steps = {
        {Key::Num2, {}, {}, Brush::Kind::Platform, {4, 4}},
        {{}, sf::Vector2i(1, 3), {}, Brush::Kind::Platform, {1, 3}},
        {Key::Num5, {}, {}, Brush::Kind::Goal, {5, 2}},
        {Key::Num6, {}, {}, Brush::Kind::Start, {3, 4}},
        {Key::Num3, {}, {}, Brush::Kind::Decoration, {1, 3}},
        {Key::Num4, {}, {}, Brush::Kind::Eraser, {1, 3}},
        {Key::Num5, {}, {}, Brush::Kind::Goal, {5, 2}},
        // Another picture picked for the goal is the goal's from then on.
        {{}, sf::Vector2i(2, 0), {}, Brush::Kind::Goal, {2, 0}},
        {Key::Num1, {}, {}, Brush::Kind::Block, {1, 3}},
        {Key::Num5, {}, {}, Brush::Kind::Goal, {2, 0}},
        {Key::Numpad6, {}, {}, Brush::Kind::Start, {3, 4}},
        // A start picked from the level: its picture is the start's now, and the kinds to build with keep theirs.
        {{}, {}, LevelBlock("Start", 0, 5, false, false), Brush::Kind::Start, {0, 5}},
        {Key::Num2, {}, {}, Brush::Kind::Platform, {1, 3}},
        {Key::Num6, {}, {}, Brush::Kind::Start, {0, 5}},
        {{}, {}, LevelBlock("Dirt", 1, 1, true, false), Brush::Kind::Block, {1, 1}},
        {Key::Num5, {}, {}, Brush::Kind::Goal, {2, 0}},
        {Key::Num3, {}, {}, Brush::Kind::Decoration, {1, 1}},
    };
    int number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        if (step.key) {
            press(keyPress(*step.key));
        } else if (step.picked) {
            session.choosePicture(*step.picked);
        } else {
            // Only the level is changed here: the session keeps its brush and the pictures it
            // remembers, which the following steps rely on.
            setUpLevel([&](Level& level) { level.setBlock(9, 9, *step.middle); });
            session.pickAt({9, 9});
            printed();
        }
        EXPECT_EQ(session.brush.kind, step.kind);
        EXPECT_EQ(sf::Vector2i(session.brush.tileX, session.brush.tileY), step.picture);
    }
    // What it paints is the picture it shows.
    press(keyPress(Key::Num5));
    // The goal's picture was last set to 2,0 in the steps above, so that is the picture expected
    // in the painted cell.
    EXPECT_EQ(paintAt(2, 4), "Goal added at: 2,4\n");
    // The printed line says Goal, but the cell is stored under the name Flag, with neither flag
    // set.
    EXPECT_TRUE(sameBlock(level.getBlock(2, 4), LevelBlock("Flag", 2, 0, false, false)));
}

// A kind's key is for painting: it ends the selection and the stamp, and
// leaves the bucket on, which paints with the kind.
TEST_F(EditorSessionTest, AKindsKeyEndsTheSelectionAndTheStampButNotTheBucket)
{
    using Tool = EditorTools::LeftTool;
    // The keys are pressed first and the paste comes after them, so a stamp can lie over a
    // selection or over the bucket.
    struct Case {
        const char* what;
        std::vector<sf::Keyboard::Key> keys;
        bool paste;
        Tool before;
        Tool after;
    };
    const std::vector<Case> cases = {
        {"the selection", {sf::Keyboard::E}, false, Tool::Select, Tool::Brush},
        {"a stamp", {}, true, Tool::Stamp, Tool::Brush},
        {"a stamp over the selection", {sf::Keyboard::E}, true, Tool::Stamp, Tool::Brush},
        {"the bucket", {sf::Keyboard::G}, false, Tool::Fill, Tool::Fill},
        {"a stamp over the bucket", {sf::Keyboard::G}, true, Tool::Stamp, Tool::Fill},
        {"the brush", {}, false, Tool::Brush, Tool::Brush},
    };
    // One kind that builds, the eraser, and one kind with a picture of its own.
    for (const sf::Keyboard::Key kindKey : {sf::Keyboard::Num1, sf::Keyboard::Num4, sf::Keyboard::Num5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", key " + std::to_string(kindKey));
            // A new driver for each case: a bucket or selection left on by one case would
            // otherwise change the tool the next one starts with.
            SessionDriver fresh;
            for (const sf::Keyboard::Key key : c.keys)
                fresh.press(keyPress(key));
            if (c.paste) {
                // The clipboard gets the text of a clip of one cell, so the paste has something
                // valid to turn into a stamp.
                fresh.clipboard.hold({ClipboardReader::Found::Text,
                    ClipText::write(CellClip(1, 1, {letters::grass}), "", "tiles.png")});
                fresh.press(keyPress(sf::Keyboard::V, true));
                // The paste is given its updates before the tool is checked, rather than being
                // expected to finish with the key press.
                fresh.updateWhilePasting();
            }
            // Guards the check below: if the selection never came on, the tool would already be
            // the brush and the kind's key would seem to have ended it.
            ASSERT_EQ(fresh.session.leftTool(), c.before);
            fresh.press(keyPress(kindKey));
            // A stamp hides the tool beneath it. Ending one over the bucket brings back Fill,
            // while over a selection both end and the brush is left.
            EXPECT_EQ(fresh.session.leftTool(), c.after);
        }
    }
}

TEST_F(EditorSessionTest, TabOpensAndClosesThePaletteAndEscapeClosesIt)
{
    // Escape on a closed palette must not open it, as a plain toggle would.
    press(keyPress(sf::Keyboard::Escape));
    EXPECT_FALSE(session.paletteOpen);
    press(keyPress(sf::Keyboard::Tab));
    EXPECT_TRUE(session.paletteOpen);
    press(keyPress(sf::Keyboard::Tab));
    EXPECT_FALSE(session.paletteOpen);
    press(keyPress(sf::Keyboard::Tab));
    press(keyPress(sf::Keyboard::Escape));
    EXPECT_FALSE(session.paletteOpen);
}

TEST_F(EditorSessionTest, EachKindPaintsWithThePalettesPictureAsOneUndoableStroke)
{
    struct Case {
        sf::Keyboard::Key key;
        std::string printed;
        LevelBlock painted;
    };
    // Set once for all cases: the block, the platform and the decoration share their picture, so
    // 1,3 stays through the changes of kind.
    session.brush.tileX = 1;
    session.brush.tileY = 3;
    const std::vector<Case> cases = {
        {sf::Keyboard::Num1, "Platform added at: 2,4\n", LevelBlock("Block", 1, 3, true, false)},
        {sf::Keyboard::Num2, "One-way platform added at: 2,4\n", LevelBlock("Platform", 1, 3, false, true)},
        {sf::Keyboard::Num3, "Decoration added at: 2,4\n", LevelBlock("Decoration", 1, 3, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        press(keyPress(c.key));
        EXPECT_EQ(paintAt(2, 4), c.printed);
        EXPECT_TRUE(sameBlock(level.getBlock(2, 4), c.painted));
        // The eraser clears it, whatever it is, as a stroke of its own.
        press(keyPress(sf::Keyboard::Num4));
        EXPECT_EQ(paintAt(2, 4), "Erased at: 2,4\n");
        EXPECT_EQ(level.getBlock(2, 4).name, "Empty");
        // The first undo takes back the erasing and the second the painting, so the cell is Empty
        // again when the next case starts.
        EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "Undo: 1 cells\n");
        EXPECT_TRUE(sameBlock(level.getBlock(2, 4), c.painted));
        EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "Undo: 1 cells\n");
        EXPECT_EQ(level.getBlock(2, 4).name, "Empty");
    }
}

TEST_F(EditorSessionTest, TheRightButtonKeepsItsOwnRuleWhateverTheBrush)
{
    // A decoration has neither flag, so the right button must leave it. The eraser chosen next
    // would clear it, which shows that the right button does not use the chosen brush.
    setUpLevel([&](Level& level) { level.setBlock(3, 3, LevelBlock("Decoration", 4, 1, false, false)); });
    press(keyPress(sf::Keyboard::Num4));
    mouse.at = sf::Vector2i(3, 3);
    pressButton(sf::Mouse::Right);
    EXPECT_EQ(updateOnce(), "");
    EXPECT_EQ(level.getBlock(3, 3).name, "Decoration");
}

TEST_F(EditorSessionTest, ControlArrowsInThePaletteResizeTheGridOneUndoableStepAPress)
{
    struct Case {
        sf::Keyboard::Key key;
        std::string printed;
        int width;
        int height;
    };
    press(keyPress(sf::Keyboard::Tab));
    // Sizes run on from case to case, one column or row for each press, starting at 20 x 15 and
    // ending at 20 x 14.
    const std::vector<Case> cases = {
        {sf::Keyboard::Right, "Resized level to 21 x 15\n", 21, 15},
        {sf::Keyboard::Down, "Resized level to 21 x 16\n", 21, 16},
        {sf::Keyboard::Left, "Resized level to 20 x 16\n", 20, 16},
        {sf::Keyboard::Up, "Resized level to 20 x 15\n", 20, 15},
        {sf::Keyboard::Up, "Resized level to 20 x 14\n", 20, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(press(keyPress(c.key, true)), c.printed);
        EXPECT_EQ(level.width, c.width);
        EXPECT_EQ(level.height, c.height);
    }
    // Only the last press is undone: it took away one row of a level 20 cells wide, hence 20 cells
    // and a height of 15 again.
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "Undo: 20 cells\n");
    EXPECT_EQ(level.height, 15);
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true, true)), "Redo: 20 cells\n");
    EXPECT_EQ(level.height, 14);
}

TEST_F(EditorSessionTest, ArrowsResizeNothingOutsideThePaletteOrWithoutControl)
{
    // With the palette closed, the arrows resize nothing either with Control or without it.
    for (const sf::Event& event :
        {keyPress(sf::Keyboard::Right, true), keyPress(sf::Keyboard::Down, true), keyPress(sf::Keyboard::Right)})
        EXPECT_EQ(press(event), "");
    press(keyPress(sf::Keyboard::Tab));
    EXPECT_EQ(press(keyPress(sf::Keyboard::Right)), ""); // the game's: it pans the view
    EXPECT_EQ(level.width, 20);
    EXPECT_EQ(level.height, 15);
    // The size alone would not show a resize that was made and then reversed; the empty history
    // does.
    EXPECT_EQ(document.history().undoableSteps(), 0u);
}

TEST_F(EditorSessionTest, AResizePastTheLimitSaysWhyAndChangesNothing)
{
    // The smallest level there is, so taking away either a column or a row must be refused.
    setUpLevel([&](Level& level) { level.newLevel(1, 1); });
    press(keyPress(sf::Keyboard::Tab));
    EXPECT_EQ(press(keyPress(sf::Keyboard::Left, true)), "Cannot resize the level: a level keeps at least 1 x 1 cells\n");
    EXPECT_EQ(press(keyPress(sf::Keyboard::Up, true)), "Cannot resize the level: a level keeps at least 1 x 1 cells\n");
    EXPECT_EQ(level.width, 1);
    EXPECT_EQ(level.height, 1);
    // A refused resize leaves no step, so a later undo is not spent on a change that never
    // happened.
    EXPECT_EQ(document.history().undoableSteps(), 0u);
}

TEST_F(EditorSessionTest, ButtonsAndTheBlockUnderTheCursorDecideTheEdit)
{
    struct Case {
        const char* what;
        LevelBlock before;
        bool left;
        bool right;
        LevelBlock after;
        std::string output;
    };
    const LevelBlock stone("Stone", 3, 0, true, false);
    const LevelBlock ledge("Ledge", 1, 2, false, true);
    const LevelBlock namedPlatform("Platform", 2, 1, false, true);
    const LevelBlock decor("Decor", 2, 3, false, false);
    const std::string added = "Platform added at: 3,7\n";
    const std::string deleted = "Block deleted at: 3,7\n";
    // The left button goes by the name and the right one by the flags. With both held, the right
    // acts only where the left changes nothing: stone becomes the crate and stays, a one-way
    // Platform is kept by the left and so removed by the right, and a Platform without flags is
    // left alone by both.
    const std::vector<Case> cases = {
        {"left over Empty adds", emptyBlock, true, false, editorBlock, added},
        {"left over Block adds again", editorBlock, true, false, editorBlock, added},
        {"left over any other solid block replaces it", stone, true, false, editorBlock, added},
        {"left over a block named Platform keeps it", namedPlatform, true, false, namedPlatform, ""},
        {"both over a named Platform remove it", namedPlatform, true, true, emptyBlock, deleted},
        {"both over a flagless Platform do nothing", LevelBlock("Platform", 2, 1, false, false), true, true,
            LevelBlock("Platform", 2, 1, false, false), ""},
        {"both buttons: the add wins", stone, true, true, editorBlock, added},
        {"right removes a solid block", stone, false, true, emptyBlock, deleted},
        {"right removes a platform", ledge, false, true, emptyBlock, deleted},
        {"right removes a solid platform", LevelBlock("Both", 1, 1, true, true), false, true, emptyBlock, deleted},
        {"right keeps a block with neither flag", decor, false, true, decor, ""},
        {"right over Empty is silent", emptyBlock, false, true, emptyBlock, ""},
        {"no button edits nothing", stone, false, false, stone, ""},
    };
    mouse.at = sf::Vector2i(3, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUpLevel([&](Level& level) {
            // A new grid for each case, so that the check of the other cells sees only what this
            // case did.
            level.newLevel(20, 15);
            level.setBlock(3, 7, c.before);
        });
        // The buttons stay as the case before left them, so both are set each time, to pressed or
        // to released.
        c.left ? pressButton(sf::Mouse::Left) : release(sf::Mouse::Left);
        c.right ? pressButton(sf::Mouse::Right) : release(sf::Mouse::Right);

        EXPECT_EQ(updateOnce(), c.output);

        EXPECT_TRUE(sameBlock(level.getBlock(3, 7), c.after));
        // The edit must touch the cell under the cursor and no other.
        EXPECT_TRUE(restIsEmpty(level, 3, 7));
    }
}

TEST_F(EditorSessionTest, HoldingLeftRepaintsEveryUpdateWhileHoldingRightRemovesOnce)
{
    mouse.at = sf::Vector2i(6, 6);

    pressButton(sf::Mouse::Left);
    // The first update already makes the cell a Block, yet the later ones paint it and print the
    // line again.
    EXPECT_EQ(updateOnce() + updateOnce() + updateOnce(),
        "Platform added at: 6,6\nPlatform added at: 6,6\nPlatform added at: 6,6\n");

    release(sf::Mouse::Left);
    pressButton(sf::Mouse::Right);
    // After the first update the cell is Empty, which the right button passes over in silence, so
    // the line comes once.
    EXPECT_EQ(updateOnce() + updateOnce() + updateOnce(), "Block deleted at: 6,6\n");
}

TEST_F(EditorSessionTest, AButtonHeldWithoutAPressEditsNothing)
{
    mouse.at = sf::Vector2i(6, 6);
    // Sets only the state of the button, without the press event that pressButton stands for; a
    // stroke needs that press to begin.
    mouse.left = true;
    EXPECT_EQ(updateOnce() + updateOnce(), "");
    mouse.left = false;
    // A solid block that the right button would remove if being held were enough, so the silence
    // below is not due to an empty cell.
    setUpLevel([&](Level& level) { level.setBlock(6, 6, LevelBlock("Stone", 3, 0, true, false)); });
    mouse.right = true;
    EXPECT_EQ(updateOnce(), "");
    EXPECT_EQ(level.getBlock(6, 6).name, "Stone");
}

TEST_F(EditorSessionTest, AButtonHeldAsTheFocusArrivesWaitsForItsRelease)
{
    mouse.at = sf::Vector2i(6, 6);
    pressButton(sf::Mouse::Left);
    EXPECT_EQ(updateOnce(), "Platform added at: 6,6\n");
    // The focus arrives while the left button is still down. From here the button counts for
    // nothing until it has been released and pressed again.
    session.handleEvent(eventOf(sf::Event::GainedFocus));
    // Moved to an untouched cell, where any painting by the held button would show.
    mouse.at = sf::Vector2i(8, 6);
    EXPECT_EQ(updateOnce(), "");

    release(sf::Mouse::Left);
    // The release needs an update of its own before the next press for the session to take it as a
    // new stroke.
    updateOnce();
    pressButton(sf::Mouse::Left);
    EXPECT_EQ(updateOnce(), "Platform added at: 8,6\n");

    // Two strokes: the focus ended the first.
    release(sf::Mouse::Left);
    updateOnce();
    // One undo clears only 8,6 and leaves 6,6 painted; had the two been one stroke, both cells
    // would have gone.
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "Undo: 1 cells\n");
    EXPECT_EQ(level.getBlock(6, 6).name, "Block");
    EXPECT_EQ(level.getBlock(8, 6).name, "Empty");
}

TEST_F(EditorSessionTest, APictureChosenInThePaletteIsTheBrushsAndEndsAStamp)
{
    // A kind other than the default, so that the check below can tell a kept kind from one reset
    // to Block.
    press(keyPress(sf::Keyboard::Num3));
    press(keyPress(sf::Keyboard::E));
    clipboard.hold({ClipboardReader::Found::Text, ClipText::write(CellClip(1, 1, {letters::grass}), "", "tiles.png")});
    press(keyPress(sf::Keyboard::V, true));
    updateWhilePasting();
    ASSERT_EQ(session.leftTool(), EditorTools::LeftTool::Stamp);
    session.choosePicture({2, 3});
    EXPECT_EQ(session.brush.kind, Brush::Kind::Decoration);
    EXPECT_EQ(sf::Vector2i(session.brush.tileX, session.brush.tileY), sf::Vector2i(2, 3));
    // Choosing a picture ends only the stamp, and the selection under it is the left tool again. A
    // kind's key would have ended both.
    EXPECT_EQ(session.leftTool(), EditorTools::LeftTool::Select);
}

} // namespace
