// The mouse editor and the file commands in the real window: painting and
// erasing under the cursor, nothing edited from outside the window, Control+S
// writing what was edited and Control+N clearing the level.

#include "e2e/GameFixture.h"

#include "level/LevelBlock.h"

#include <X11/keysym.h>

namespace e2e {
namespace {

TEST_F(GameEndToEndTest, AHeldLeftButtonPaintsTheEditorsBlock)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    // The neighbours are untouched.
    EXPECT_TRUE(isSky(lastShot, cellArea(paintX - 1, paintY)));
    EXPECT_TRUE(isSky(lastShot, cellArea(paintX + 1, paintY)));
    EXPECT_TRUE(isSky(lastShot, cellArea(paintX, paintY - 1)));
}

TEST_F(GameEndToEndTest, AHeldRightButtonErasesTheBlockOnce)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t from = mark();
    session->pressButton(3);
    expectLine("Block deleted at: " + std::to_string(paintX) + "," + std::to_string(paintY), from);
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return isSky(shot, cellArea(paintX, paintY)); }));
    // Held on, it finds an empty cell and has nothing more to erase.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(10));
    session->releaseButton(3);
    EXPECT_EQ(countOf(session->output().substr(from), "Block deleted at: "), 1);

    // A solid block of the level goes the same way.
    ASSERT_NO_FATAL_FAILURE(pointAtCell(15, 6));
    const size_t stone = mark();
    session->pressButton(3);
    expectLine("Block deleted at: 15,6", stone);
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return isSky(shot, cellArea(15, 6)); }));
    session->releaseButton(3);
}

TEST_F(GameEndToEndTest, ACursorOutsideTheWindowEditsNothing)
{
    // Relative to the window's top-left corner: left of it and above it,
    // 1 to 31 pixels out (where rounding toward zero would still give column
    // or row 0) and further.
    const struct {
        int x, y;
    } outside[] = {
        {-1, paintY * cellSize + 16}, {-31, paintY * cellSize + 16}, {-32, paintY * cellSize + 16},
        {-session->windowPosition().x, paintY * cellSize + 16}, {paintX * cellSize + 16, -1}, {paintX * cellSize + 16, -31},
        {paintX * cellSize + 16, -32}, {-1, -1}, {-31, -31},
    };
    const size_t from = mark();
    for (const auto& position : outside) {
        ASSERT_NO_FATAL_FAILURE(pointAt(position.x, position.y));
        session->pressButton(1);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
        session->releaseButton(1);
        EXPECT_EQ(session->output().find("Platform added at: ", from), std::string::npos)
            << "a cursor at " << position.x << "," << position.y << " edited a cell";
    }
    // Nothing changed in the level either.
    const size_t saved = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", saved);
    Level reloaded;
    ASSERT_TRUE(reloaded.load(folder.file("Test.txt")));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            EXPECT_PRED2(sameBlock, reloaded.getBlock(x, y), level.getBlock(x, y)) << "cell " << x << "," << y;

    // The first pixel inside the window edits column 0 or row 0.
    const size_t inside = mark();
    ASSERT_NO_FATAL_FAILURE(pointAt(0, paintY * cellSize + 16));
    session->pressButton(1);
    expectLine("Platform added at: 0,6", inside);
    session->releaseButton(1);
}

TEST_F(GameEndToEndTest, ControlSWritesTheEditedLevelToTestTxt)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);

    Level saved;
    ASSERT_TRUE(saved.load(folder.file("Test.txt")));
    Level expected = makeTestLevel();
    expected.setBlock(paintX, paintY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    ASSERT_EQ(saved.width, expected.width);
    ASSERT_EQ(saved.height, expected.height);
    EXPECT_EQ(saved.infoLine, expected.infoLine);
    EXPECT_EQ(saved.tilesetFileName, expected.tilesetFileName);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            EXPECT_PRED2(sameBlock, saved.getBlock(x, y), expected.getBlock(x, y)) << "cell " << x << "," << y;
}

TEST_F(GameEndToEndTest, SWithoutControlDoesNotSave)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const std::string before = savedLevelText();
    const size_t from = mark();
    session->tapKey(XK_s);
    session->tapKey(XK_s, {XK_Shift_L});
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    EXPECT_EQ(savedLevelText(), before);
    EXPECT_EQ(session->output().find("Saved level", from), std::string::npos);

    // Control with Shift is Save As: it writes nothing before it has a
    // name; its dialog closed, Control+S saves.
    session->tapKey(XK_s, {XK_Control_L, XK_Shift_L});
    session->tapKey(XK_Escape);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(session->output().find("Saved level", from), std::string::npos);
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    EXPECT_NE(savedLevelText().find("Block,4,4,t,f:"), std::string::npos);
}

TEST_F(GameEndToEndTest, ControlNLeavesOnlyTheSky)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const size_t from = mark();
    session->tapKey(XK_n);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    EXPECT_EQ(session->output().find("Created new level", from), std::string::npos) << "N alone made a new level";
    EXPECT_EQ(tileMismatches(lastShot, tileset, 0, 10, 1, 0), 0) << "N alone cleared the level";

    session->tapKey(XK_n, {XK_Control_L});
    expectLine("Created new level", from);
    // Below the top row (the sliding tile's) nothing but the sky and the player.
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) {
        for (unsigned y = cellSize; y < shot.getSize().y; ++y)
            for (unsigned x = 0; x < shot.getSize().x; ++x)
                if (!sameColour(shot.getPixel(x, y), sky) && !sameColour(shot.getPixel(x, y), playerColour))
                    return false;
        return true;
    })) << "tiles are still drawn after Control+N";
}

}
}
