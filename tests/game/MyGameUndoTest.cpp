/*
 * Plays the game's undo through its own events and updates, on a level four cells wide and two
 * high. Each test starts from Test.txt, written and loaded in the set-up; strokes go in through
 * paintTopRow, keys through press, which hands back what the game printed, and topRow reads the
 * result from the level.
 */
#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "support/UndoLevel.h"

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const char* const levelFile = undoLevelFile;

class MyGameUndoTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        // Only after the base set-up is the working directory the temporary one, and loadContent
        // needs the file there.
        writeFile("Test.txt", levelFile);
        CaptureStdout();
        game.loadContent();
        GetCapturedStdout();
    }

    std::string press(sf::Keyboard::Key code, bool control, bool shift = false)
    {
        CaptureStdout();
        game.handleEvent(keyPress(code, control, shift));
        return GetCapturedStdout();
    }

    // Holds the left button and drags it along the top row, one cell per update, then lets go.
    void paintTopRow(int fromColumn, int toColumn)
    {
        pressButton(game, input, sf::Mouse::Left);
        CaptureStdout();
        for (int column = fromColumn; column <= toColumn; ++column) {
            // Column 2 gives x 69, inside its cell's 64 to 95; y 10 stays in row 0.
            input.moveMouse({column * 32 + 5, 10});
            game.update();
            // A second update on the same cell must not count it twice: one column still undoes as
            // "1 cells".
            game.update();
        }
        input.release(sf::Mouse::Left);
        // The game sees the button up only in an update, so the stroke ends here.
        game.update();
        GetCapturedStdout();
    }

    // A space follows each name, the last one too, so expected strings end in a space.
    std::string topRow() const
    {
        std::string names;
        for (int x = 0; x < game.level.width; ++x)
            names += game.level.getBlock(x, 0).name + " ";
        return names;
    }

    FakeInput input;
};

TEST_F(MyGameUndoTest, ZWithoutControlAndControlYAreNotUndoOrRedo)
{
    paintTopRow(1, 1);
    EXPECT_EQ(press(sf::Keyboard::Z, false), "");
    EXPECT_EQ(press(sf::Keyboard::Z, false, true), "");
    EXPECT_EQ(topRow(), "Stone Block Empty Platform ");

    // Control+Y stays the step-mode switch.
    EXPECT_EQ(press(sf::Keyboard::Z, true), "Undo: 1 cells\n");
    EXPECT_EQ(press(sf::Keyboard::Y, true), "");
    EXPECT_TRUE(game.player.stepMode);
    // A redo would have put "Block" back in column 1.
    EXPECT_EQ(topRow(), "Stone Empty Empty Platform ");
}

TEST_F(MyGameUndoTest, UndoOfControlNBringsTheLevelBackAndASaveThenWritesTheOriginal)
{
    EXPECT_EQ(press(sf::Keyboard::N, true), "Created new level\n");
    EXPECT_EQ(game.level.width, 20);
    // The 8 cells are the old level's 4 x 2.
    EXPECT_EQ(press(sf::Keyboard::Z, true), "Undo: 8 cells\n");
    EXPECT_EQ(game.level.width, 4);
    EXPECT_EQ(game.level.height, 2);

    EXPECT_EQ(press(sf::Keyboard::S, true), "Saved level to Text.txt\n");
    EXPECT_EQ(readFile("Test.txt"), levelFile);
}

TEST_F(MyGameUndoTest, SavingKeepsTheHistory)
{
    paintTopRow(1, 2);
    press(sf::Keyboard::S, true);
    EXPECT_EQ(press(sf::Keyboard::Z, true), "Undo: 2 cells\n");
    // The file keeps the saved strokes until the next save.
    Level saved;
    ASSERT_TRUE(saved.load("Test.txt"));
    EXPECT_EQ(saved.getBlock(1, 0).name, "Block");
}

} // namespace
