// Undo and redo as the session's keys reach them: a whole stroke is one
// step, a stroke goes on while the cursor leaves the level, and nothing to
// undo prints nothing.

#include "editor/EditorSession.h"

#include "editor/SessionDriver.h"
#include "support/TestHelpers.h"
#include "support/UndoLevel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const char* const levelFile = undoLevelFile;

class EditorSessionUndoTest : public ::testing::Test, protected SessionDriver {
protected:
    void SetUp() override
    {
        Level read;
        std::istringstream file(levelFile);
        ASSERT_TRUE(read.read(file, "Test.txt"));
        document.replace(std::move(read));
    }

    // Holds the left button and drags it along the top row, one cell per update, then lets go.
    void paintTopRow(int fromColumn, int toColumn)
    {
        pressButton(sf::Mouse::Left);
        for (int column = fromColumn; column <= toColumn; ++column) {
            mouse.at = sf::Vector2i(column, 0);
            updateOnce();
            updateOnce();
        }
        release(sf::Mouse::Left);
        updateOnce();
    }

    std::string topRow() const
    {
        std::string names;
        for (int x = 0; x < level.width; ++x)
            names += level.getBlock(x, 0).name + " ";
        return names;
    }
};

TEST_F(EditorSessionUndoTest, ControlZUndoesAWholeStrokeAndControlShiftZRedoesIt)
{
    // Columns 0 to 2: the stone is painted over, the two empty cells are filled,
    // and holding the button over a cell for two updates counts once.
    paintTopRow(0, 2);
    EXPECT_EQ(topRow(), "Block Block Block Platform ");

    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "Undo: 3 cells\n");
    EXPECT_EQ(topRow(), "Stone Empty Empty Platform ");
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true, true)), "Redo: 3 cells\n");
    EXPECT_EQ(topRow(), "Block Block Block Platform ");
}

TEST_F(EditorSessionUndoTest, NothingToUndoOrRedoPrintsNothing)
{
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "");
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true, true)), "");
    EXPECT_EQ(topRow(), "Stone Empty Empty Platform ");
}

TEST_F(EditorSessionUndoTest, AStrokeGoesOnWhileTheCursorLeavesTheGrid)
{
    pressButton(sf::Mouse::Left);
    mouse.at = sf::Vector2i(1, 0);
    updateOnce();
    mouse.at = std::nullopt; // off the window
    updateOnce();
    mouse.at = sf::Vector2i(2, 0);
    updateOnce();
    release(sf::Mouse::Left);
    updateOnce();
    EXPECT_EQ(press(keyPress(sf::Keyboard::Z, true)), "Undo: 2 cells\n");
}

} // namespace
