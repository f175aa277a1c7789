// The editor's tools in the real window: a quick drag painting every cell it
// crosses, Shift dragging a rectangle that one undo takes back, the bucket
// filling a closed room, a middle click taking the brush from a cell, the
// view panning over a level grown in the palette, and the grid kept from one
// start to the next.

#include "e2e/CameraFixture.h"

#include "game/Palette.h"
#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <string>

namespace e2e {

class ToolsEndToEndTest : public CameraFixture {
protected:
    static std::string cellText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    void expectSaved(const Level& expected)
    {
        ASSERT_NO_FATAL_FAILURE(saveLevel());
        EXPECT_EQ(savedLevelText(), levelText(expected));
    }

    const LevelBlock editorBlock{"Block", editorTileX, editorTileY, true, false};
};

namespace {

TEST_F(ToolsEndToEndTest, ADragJumpingAHundredPixelsAnUpdatePaintsEveryCellOfTheRow)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeTestLevel()));
    // The row crosses the player's way down: it stands below it first.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    constexpr int row = 5;
    constexpr int jump = 100; // three cells and a bit: the game sees every third cell or so
    ASSERT_NO_FATAL_FAILURE(pointAtCell(0, row));
    const size_t from = mark();
    session->pressButton(1);
    ASSERT_TRUE(session->waitForOutput("Platform added at: " + cellText(0, row) + "\n", from));
    // An update at least between jumps, and no stop on the way: the cells
    // between two the game sees are never under the cursor when it looks.
    int lastX = cellSize / 2;
    for (int x = lastX + jump; x < windowWidth; x += jump) {
        session->movePointer(x, row * cellSize + cellSize / 2);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(1));
        lastX = x;
    }
    const int last = lastX / cellSize;
    ASSERT_EQ(last, columns - 1);
    const bool reached = session->waitForOutput("Platform added at: " + cellText(last, row) + "\n", from);
    session->releaseButton(1);
    ASSERT_TRUE(reached) << "the stroke never reached the last cell";
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));

    const std::string said = session->output().substr(from);
    std::string unsaid;
    Level expected = level;
    for (int x = 0; x <= last; ++x) {
        if (said.find("Platform added at: " + cellText(x, row) + "\n") == std::string::npos)
            unsaid += " " + cellText(x, row);
        expected.setBlock(x, row, editorBlock);
    }
    EXPECT_EQ(unsaid, "") << "the stroke printed no line for these cells";
    expectSaved(expected);
}

TEST_F(ToolsEndToEndTest, ShiftWithALeftDragPaintsARectangleThatControlZTakesAwayInOneStep)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeTestLevel()));
    // Dragged up and to the left, from its bottom-right corner.
    const sf::Vector2i topLeft(5, 4);
    const sf::Vector2i bottomRight(9, 7);
    session->pressKey(XK_Shift_L);
    ASSERT_NO_FATAL_FAILURE(pointAtCell(bottomRight.x, bottomRight.y));
    const size_t from = mark();
    session->pressButton(1);
    // The press is seen where it went down before the cursor moves on.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    ASSERT_NO_FATAL_FAILURE(pointAtCell(topLeft.x, topLeft.y));
    session->releaseButton(1);
    expectLine("Painted 5 x 4 cells: block (4,4)", from);
    session->releaseKey(XK_Shift_L);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    const std::string said = session->output().substr(from);
    EXPECT_EQ(countOf(said, "Painted "), 1) << said;
    EXPECT_EQ(countOf(said, "Platform added at: "), 0) << "the rectangle printed a line per cell:\n" << said;

    Level painted = level;
    for (int y = topLeft.y; y <= bottomRight.y; ++y)
        for (int x = topLeft.x; x <= bottomRight.x; ++x)
            painted.setBlock(x, y, editorBlock);
    ASSERT_NO_FATAL_FAILURE(expectSaved(painted));

    const size_t undo = mark();
    session->tapKey(XK_z, {XK_Control_L});
    expectLine("Undo: 20 cells", undo);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        for (int y = topLeft.y; y <= bottomRight.y; ++y)
            for (int x = topLeft.x; x <= bottomRight.x; ++x)
                if (!isSky(shot, cellArea(x, y)))
                    return false;
        return true;
    })) << "the rectangle still shows after one Control+Z";
    expectSaved(level);
}

TEST_F(ToolsEndToEndTest, TheBucketFillsExactlyTheInsideOfAClosedRoom)
{
    // Walls round columns 7 to 10 and rows 5 to 8, on the ground and clear
    // of the cell the start looks at, a pillar inside, and the top-left
    // corner left out: a fill goes from cell to cell across sides, never
    // corners, so the room is closed to it all the same.
    Level room = makeTestLevel();
    const sf::Vector2i wallsFrom(6, 4);
    const sf::Vector2i wallsTo(11, 9);
    const sf::Vector2i pillar(9, 7);
    for (int y = wallsFrom.y; y <= wallsTo.y; ++y)
        for (int x = wallsFrom.x; x <= wallsTo.x; ++x)
            if ((x == wallsFrom.x || x == wallsTo.x || y == wallsFrom.y || y == wallsTo.y)
                && sf::Vector2i(x, y) != wallsFrom)
                room.setBlock(x, y, LevelBlock("Wall", 3, 2, true, false));
    room.setBlock(pillar.x, pillar.y, LevelBlock("Stone", 3, 1, true, false));
    ASSERT_NO_FATAL_FAILURE(startOn(room));

    Level filled = room;
    int inside = 0;
    for (int y = wallsFrom.y + 1; y < wallsTo.y; ++y)
        for (int x = wallsFrom.x + 1; x < wallsTo.x; ++x)
            if (sf::Vector2i(x, y) != pillar) {
                filled.setBlock(x, y, editorBlock);
                ++inside;
            }
    ASSERT_EQ(inside, 15);

    session->tapKey(XK_g);
    ASSERT_NO_FATAL_FAILURE(pointAtCell(8, 6));
    const size_t from = mark();
    session->pressButton(1);
    expectLine("Filled " + std::to_string(inside) + " cells: block (4,4)", from);
    session->releaseButton(1);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    EXPECT_EQ(countOf(session->output().substr(from), "Filled "), 1);
    expectSaved(filled);
}

TEST_F(ToolsEndToEndTest, AMiddleClickOnAPlankMakesTheNextStrokePaintPlanks)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeTestLevel()));
    // The fixture level's one-way plank.
    const sf::Vector2i plankCell(12, 8);
    const LevelBlock plank = level.getBlock(plankCell.x, plankCell.y);
    ASSERT_TRUE(sameBlock(plank, LevelBlock("Platform", 2, 2, false, true)));

    ASSERT_NO_FATAL_FAILURE(pointAtCell(plankCell.x, plankCell.y));
    const size_t from = mark();
    session->pressButton(2);
    session->releaseButton(2);
    expectLine("Picked platform (2,2) at: " + cellText(plankCell.x, plankCell.y), from);

    constexpr int row = 5;
    constexpr int strokeFrom = 5;
    constexpr int strokeTo = 7;
    ASSERT_NO_FATAL_FAILURE(dragStroke(strokeFrom, strokeTo, row, "One-way platform added at: "));
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        for (int x = strokeFrom; x <= strokeTo; ++x)
            if (tileMismatches(shot, tileset, x, row, plank.tileX, plank.tileY) != 0)
                return false;
        return true;
    })) << "the stroke's cells do not show the plank";
    Level planked = level;
    for (int x = strokeFrom; x <= strokeTo; ++x)
        planked.setBlock(x, row, plank);
    expectSaved(planked);
}

TEST_F(ToolsEndToEndTest, RightPansALevelGrownInThePaletteAtOnce)
{
    // Exactly the window's size, so the view has nowhere to go until the
    // level grows. The row read for the scroll holds a picture of its own in
    // every column.
    constexpr int bandRow = 13;
    Level fitting = makeTestLevel();
    for (int x = 0; x < columns; ++x)
        fitting.setBlock(x, bandRow, LevelBlock("Dirt", 1 + x % 5, 1 + x / 5, true, false));
    ASSERT_NO_FATAL_FAILURE(startOn(fitting));
    ASSERT_EQ(sf::Vector2i(level.width, level.height) * cellSize, sf::Vector2i(windowWidth, windowHeight));

    // The row lies below the palette's panel and above the status line, so
    // it shows the level while the palette is open; the palette's own tiles
    // tell that it still is.
    const sf::IntRect band(0, bandRow * cellSize, windowWidth, cellSize);
    const Palette layout{sf::Vector2u(windowWidth, windowHeight), tileset.getSize()};
    const sf::FloatRect paletteTile = layout.tileArea(1, 0);
    const sf::Vector2u paletteTileCentre(static_cast<unsigned>(paletteTile.left + paletteTile.width / 2),
        static_cast<unsigned>(paletteTile.top + paletteTile.height / 2));
    const auto scrolledInThePalette = [&](const sf::Image& shot, int scroll) {
        return sameColour(shot.getPixel(paletteTileCentre.x, paletteTileCentre.y), tileColour(1, 0))
            && horizontalShift(world, shot, band, 0, cellSize) == scroll;
    };

    session->tapKey(XK_Tab);
    const size_t from = mark();
    session->tapKey(XK_Right, {XK_Control_L});
    expectLine("Resized level to 21 x 15", from);
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return scrolledInThePalette(shot, 0); }))
        << "the palette over the unscrolled level does not show";

    session->tapKey(XK_Right);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return scrolledInThePalette(shot, cellSize); }))
        << "Right did not pan the view a cell while the palette is open";
}

// A tap, the press and the release sent together as xdotool's click sends
// them, lands in one update, where the button is already up: it paints one
// cell (one line), fills once and puts a stamp down once, as a held click does.
TEST_F(ToolsEndToEndTest, ATapPaintsFillsAndPutsAStampDown)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeTestLevel()));
    const auto tapAt = [&](int cellX, int cellY) {
        ASSERT_NO_FATAL_FAILURE(pointAtCell(cellX, cellY));
        session->pressButton(1);
        session->releaseButton(1);
    };
    Level expected = level;

    size_t from = mark();
    ASSERT_NO_FATAL_FAILURE(tapAt(paintX, paintY));
    expectLine("Platform added at: " + cellText(paintX, paintY), from);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(countOf(session->output().substr(from), "Platform added at: "), 1) << "not one update's worth";
    expected.setBlock(paintX, paintY, editorBlock);

    // The bucket over a closed pocket of sky: two cells under the top row's
    // left end, walled by the painted cell's row below it.
    Level walled = expected;
    for (const sf::Vector2i wall : {sf::Vector2i(0, 3), sf::Vector2i(1, 3), sf::Vector2i(2, 2), sf::Vector2i(2, 1),
             sf::Vector2i(0, 0), sf::Vector2i(1, 0)})
        walled.setBlock(wall.x, wall.y, LevelBlock("Wall", 3, 2, true, false));
    session->requestClose();
    ASSERT_EQ(session->waitForExit(), 0);
    ASSERT_NO_FATAL_FAILURE(startOn(walled));
    expected = walled;
    session->tapKey(XK_g);
    from = mark();
    ASSERT_NO_FATAL_FAILURE(tapAt(0, 1));
    expectLine("Filled 4 cells: block (4,4)", from);
    for (const sf::Vector2i cell : {sf::Vector2i(0, 1), sf::Vector2i(1, 1), sf::Vector2i(0, 2), sf::Vector2i(1, 2)})
        expected.setBlock(cell.x, cell.y, editorBlock);
    session->tapKey(XK_g);

    // Two of the ground's cells copied, and the stamp put down by a tap.
    session->tapKey(XK_e);
    ASSERT_NO_FATAL_FAILURE(pointAtCell(3, 10));
    session->pressButton(1);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    ASSERT_NO_FATAL_FAILURE(pointAtCell(4, 10));
    from = mark();
    session->releaseButton(1);
    expectLine("Selected 2 x 1 cells at 3,10", from);
    from = mark();
    session->tapKey(XK_c, {XK_Control_L});
    expectLine("Copied 2 x 1 cells", from);
    from = mark();
    session->tapKey(XK_v, {XK_Control_L});
    expectLine("Stamp of 2 x 1 cells: a left click puts them down, Escape ends it", from);
    from = mark();
    ASSERT_NO_FATAL_FAILURE(tapAt(8, 3));
    expectLine("Pasted 2 x 1 cells at 8,3", from);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(countOf(session->output().substr(from), "Pasted "), 1);
    expected.setBlock(8, 3, level.getBlock(3, 10));
    expected.setBlock(9, 3, level.getBlock(4, 10));
    expectSaved(expected);
}

TEST_F(ToolsEndToEndTest, TheGridThatControlGShowsIsThereAgainAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeTestLevel()));
    // A line of the grid on the left edge of a sky cell, in the colour of
    // the sky darkened; the cell's inside stays the sky.
    const auto gridShows = [](const sf::Image& shot) {
        const sf::Color edge = shot.getPixel(8 * cellSize, 3 * cellSize + 16);
        return edge.b < sky.b && !sameColour(edge, sky) && isSky(shot, sf::IntRect(8 * cellSize + 2, 3 * cellSize + 2, 28, 28));
    };
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    ASSERT_FALSE(gridShows(lastShot)) << "a grid at the first start";

    session->tapKey(XK_g, {XK_Control_L});
    EXPECT_TRUE(waitForPicture(gridShows)) << "Control+G showed no grid";
    // Kept in the settings file of the game's config folder (the session's own).
    EXPECT_TRUE(waitUntil([&] { return readFile(session->file(".config/quillhop/settings")) == "grid=on\n"; }));
    session->requestClose();
    ASSERT_EQ(session->waitForExit(), 0);

    ASSERT_NO_FATAL_FAILURE(startGame());
    EXPECT_TRUE(waitForPicture(gridShows)) << "the grid is not there at the next start";
    session->tapKey(XK_g, {XK_Control_L});
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return !gridShows(shot); }));
    EXPECT_TRUE(waitUntil([&] { return readFile(session->file(".config/quillhop/settings")) == "grid=off\n"; }));
}

}
}
