// The editor's tools as the session's keys and the mouse reach them: Shift
// for rectangles, and Escape with the palette open and closed.

#include "editor/EditorSession.h"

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

} // namespace
