// The editor's tools as the session's keys and the mouse reach them: Shift
// for rectangles, and Escape with the palette open and closed.

#include "editor/EditorSession.h"

#include "editor/ClipText.h"
#include "editor/SessionDriver.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EditorSessionToolsTest : public ::testing::Test, protected SessionDriver {
protected:
    void SetUp() override
    {
        setUpLevel([](Level& level) {
            level.newLevel(20, 15);
            for (int x = 0; x < 20; ++x)
                level.setBlock(x, 10, LevelBlock("Stone", 3, 0, true, false));
            level.setBlock(7, 6, LevelBlock("Platform", 0, 3, false, true));
        });
    }
};

TEST_F(EditorSessionToolsTest, ShiftMakesADragARectangle)
{
    mouse.shiftHeld = true;
    EXPECT_EQ(drag(sf::Mouse::Left, {{2, 2}, {4, 3}, {5, 4}}), "Painted 4 x 3 cells: block (4,4)\n");
    mouse.shiftHeld = false;
    EXPECT_EQ(level.getBlock(5, 4).name, "Block");
    EXPECT_EQ(level.getBlock(6, 4).name, "Empty");
    mouse.shiftHeld = true;
    EXPECT_EQ(drag(sf::Mouse::Right, {{3, 3}, {9, 10}}), "Erased 7 x 8 cells\n");
    // The stone floor's seven, the plank and the rectangle's six inside it.
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "Undo: 14 cells\n");
}

TEST_F(EditorSessionToolsTest, EscapeClosesAnOpenPaletteFirstAndClearsTheSelectionOnlyOnceItIsClosed)
{
    setUpLevel([](Level& level) {
        level.setBlock(2, 3, LevelBlock("Grass", 1, 2, true, false));
        level.setBlock(3, 3, LevelBlock("Dirt", 1, 1, true, false));
    });
    press(keyPress(sf::Keyboard::E));
    drag({{2, 3}, {3, 3}});
    press(keyPress(sf::Keyboard::Tab));
    press(keyPress(sf::Keyboard::Escape));
    EXPECT_FALSE(session.paletteOpen);
    EXPECT_TRUE(document.selection().has_value());
    press(keyPress(sf::Keyboard::Escape));
    EXPECT_FALSE(document.selection().has_value());
    // Delete with nothing selected only says so.
    EXPECT_EQ(press(keyPress(sf::Keyboard::Delete)), "Nothing is selected: E and a left drag select cells\n");
    EXPECT_EQ(level.getBlock(2, 3).name, "Grass");
}

// A press and its release between two updates does what a held click does
// at that cell, once: each tool is tapped on one session and clicked (held
// for an update) on another, from the same level, and both must print and
// leave the same, in one step each.
TEST_F(EditorSessionToolsTest, ATapDoesWhatAHeldClickDoesOnce)
{
    const std::vector<std::string> room = {
        "......",
        ".gg...",
        ".gg.d.",
        "dddddd",
    };
    struct Case {
        const char* what;
        std::vector<sf::Keyboard::Key> keys; // before the click
        sf::Mouse::Button button;
        sf::Vector2i cell;
        bool shift;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"the brush", {}, sf::Mouse::Left, {0, 0}, false, "Platform added at: 0,0\n"},
        {"the brush over a block", {}, sf::Mouse::Left, {1, 1}, false, "Platform added at: 1,1\n"},
        {"the eraser", {sf::Keyboard::Num4}, sf::Mouse::Left, {4, 2}, false, "Erased at: 4,2\n"},
        {"the right button", {}, sf::Mouse::Right, {2, 2}, false, "Block deleted at: 2,2\n"},
        {"the bucket", {sf::Keyboard::G}, sf::Mouse::Left, {1, 1}, false, "Filled 4 cells: block (4,4)\n"},
        {"the selection", {sf::Keyboard::E}, sf::Mouse::Left, {2, 1}, false, "Selected 1 x 1 cells at 2,1\n"},
        {"a rectangle", {}, sf::Mouse::Left, {5, 0}, true, "Painted 1 x 1 cells: block (4,4)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionDriver tapped;
        SessionDriver held;
        for (SessionDriver* driver : {&tapped, &held}) {
            driver->start(room);
            for (const sf::Keyboard::Key key : c.keys)
                driver->press(keyPress(key));
            driver->mouse.at = c.cell;
            driver->mouse.shiftHeld = c.shift;
        }
        tapped.pressButton(c.button);
        tapped.release(c.button);
        const std::string tapLines = tapped.updateOnce() + tapped.updateOnce() + tapped.updateOnce();
        held.pressButton(c.button);
        std::string clickLines = held.updateOnce();
        held.release(c.button);
        clickLines += held.updateOnce() + held.updateOnce();

        EXPECT_EQ(tapLines, c.printed);
        EXPECT_EQ(clickLines, c.printed);
        EXPECT_EQ(tapped.rows(), held.rows());
        EXPECT_EQ(tapped.document.selection(), held.document.selection());
        EXPECT_EQ(tapped.document.history().undoableSteps(), held.document.history().undoableSteps());
    }
}

// A stamp put down by a tap, and two taps in a row: two strokes, never a
// line drawn from the first cell to the second.
TEST_F(EditorSessionToolsTest, ATappedStampGoesDownOnceAndTwoTapsAreTwoStrokes)
{
    start({"....", "....", "....", "...."});
    clipboard.hold({ClipboardReader::Found::Text, ClipText::write(CellClip(2, 1, {letters::grass, letters::dirt}), "", "tiles.png")});
    press(keyPress(sf::Keyboard::V, true));
    updateWhilePasting();
    ASSERT_EQ(session.leftTool(), EditorTools::LeftTool::Stamp);
    mouse.at = sf::Vector2i(1, 1);
    pressButton(sf::Mouse::Left);
    release(sf::Mouse::Left);
    EXPECT_EQ(updateOnce() + updateOnce(), "Pasted 2 x 1 cells at 1,1\n");
    EXPECT_EQ(rows(), (std::vector<std::string>{"....", ".gd.", "....", "...."}));

    press(keyPress(sf::Keyboard::Escape));
    for (const sf::Vector2i cell : {sf::Vector2i(0, 3), sf::Vector2i(3, 3)}) {
        mouse.at = cell;
        pressButton(sf::Mouse::Left);
        release(sf::Mouse::Left);
        updateOnce();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"....", ".gd.", "....", "c..c"}));
    EXPECT_EQ(document.history().undoableSteps(), 3u);
}

} // namespace
