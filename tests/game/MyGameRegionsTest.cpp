// The selection's and the stamp's keys as the game's window reaches them: E,
// Control+C and Control+V, Escape with the palette open and closed, a kind's
// key ending the stamp, and the status line saying which tool the left button is.

#include "game/MyGameTestSupport.h"
#include "doubles/FakeClipboard.h"
#include "doubles/FakeInput.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

sf::Vector2i centreOf(int x, int y)
{
    return {x * 32 + 16, y * 32 + 16};
}

class MyGameRegionsTest : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        initializeQuietly();
        game.editor.useClipboard(clipboard);
        setUpLevel(game, [](Level& level) {
            level.newLevel(20, 15);
            for (int x = 0; x < 20; ++x) // under the player's start
                level.setBlock(x, 10, LevelBlock("Stone", 3, 0, true, false));
            level.setBlock(2, 3, LevelBlock("Grass", 1, 2, true, false));
            level.setBlock(3, 3, LevelBlock("Dirt", 1, 1, true, false));
        });
    }

    // A press at the first cell, an update at each, and the release.
    std::string drag(sf::Vector2i from, sf::Vector2i to)
    {
        CaptureStdout();
        input.moveMouse(centreOf(from.x, from.y));
        pressButton(game, input, sf::Mouse::Left);
        game.update();
        input.moveMouse(centreOf(to.x, to.y));
        game.update();
        input.release(sf::Mouse::Left);
        game.update();
        return GetCapturedStdout();
    }

    // Updates until the paste's answer has come.
    std::string updateWhilePasting()
    {
        CaptureStdout();
        while (game.editor.pasting()) {
            game.update();
            std::this_thread::yield();
        }
        return GetCapturedStdout();
    }

    FakeInput input;
    FakeClipboard clipboard;
};

TEST_F(MyGameRegionsTest, ECopiesThroughTheClipboardAndControlVStampsWhatItHolds)
{
    EXPECT_EQ(handle(keyPress(sf::Keyboard::E)), "");
    EXPECT_EQ(game.editor.leftTool(), EditorTools::LeftTool::Select);
    EXPECT_EQ(game.statusLine().text(), "tool: select");
    EXPECT_EQ(drag({2, 3}, {3, 3}), "Selected 2 x 1 cells at 2,3\n");
    EXPECT_EQ(handle(keyPress(sf::Keyboard::C, true)), "Copied 2 x 1 cells\n");
    EXPECT_EQ(clipboard.text().substr(0, 4), "2,1\n");

    EXPECT_EQ(handle(keyPress(sf::Keyboard::V, true)), "");
    EXPECT_EQ(updateWhilePasting(), "Stamp of 2 x 1 cells: a left click puts them down, Escape ends it\n");
    // With a tool on, the status line says which cell the cursor is over too: the drag left it at 3,3.
    EXPECT_EQ(game.statusLine().text(), "tool: stamp 2 x 1  |  cell 3,3");
    EXPECT_EQ(drag({10, 8}, {10, 8}), "Pasted 2 x 1 cells at 10,8\n");
    EXPECT_EQ(game.level.getBlock(11, 8).name, "Dirt");

    // A kind's key is another brush to paint with: the stamp ends, and so does the selection tool under it.
    handle(keyPress(sf::Keyboard::Num2));
    EXPECT_EQ(game.editor.leftTool(), EditorTools::LeftTool::Brush);
    EXPECT_EQ(handle(keyPress(sf::Keyboard::E)), "");
    EXPECT_EQ(game.editor.leftTool(), EditorTools::LeftTool::Select);
}

} // namespace
