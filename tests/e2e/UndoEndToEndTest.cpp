// The editor's undo and redo in the real window: a whole stroke taken back
// and brought back, and a Control+N undone before a save.

#include "e2e/GameFixture.h"

#include <X11/keysym.h>

namespace e2e {

class UndoEndToEndTest : public GameEndToEndTest {
protected:
    // For a painted stroke each cell must match the editor's tile with no mismatch; for an
    // unpainted one each must fail that match and be sky too, so a half-drawn cell passes neither
    // way.
    bool strokeShows(const sf::Image& shot, bool painted) const
    {
        for (int x = strokeFrom; x <= strokeTo; ++x) {
            const bool block = tileMismatches(shot, tileset, x, paintY, editorTileX, editorTileY) == 0;
            if (block != painted || (!painted && !isSky(shot, cellArea(x, paintY))))
                return false;
        }
        return true;
    }

    static constexpr int strokeFrom = 4;
    static constexpr int strokeTo = 8;
};

namespace {

TEST_F(UndoEndToEndTest, ControlZTakesBackAWholeStrokeAndControlShiftZBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(dragStroke(strokeFrom, strokeTo, paintY));
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return strokeShows(shot, true); }));

    // Taken before the key press, so the line waited for comes from this undo and not from earlier
    // output.
    const size_t undo = mark();
    session->tapKey(XK_z, {XK_Control_L});
    // Columns 4 to 8 are five cells, and one undo reporting all five shows that the drag was kept
    // as a single step.
    expectLine("Undo: 5 cells", undo);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return strokeShows(shot, false); }))
        << "the stroke is still drawn after Control+Z";

    const size_t redo = mark();
    session->tapKey(XK_z, {XK_Control_L, XK_Shift_L});
    expectLine("Redo: 5 cells", redo);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return strokeShows(shot, true); }))
        << "the stroke is not back after Control+Shift+Z";
}

TEST_F(UndoEndToEndTest, ControlZAfterControlNBringsTheLevelBackAndControlSThenSavesTheOriginal)
{
    const std::string original = levelText(level);
    const size_t from = mark();
    session->tapKey(XK_n, {XK_Control_L});
    expectLine("Created new level", from);
    session->tapKey(XK_z, {XK_Control_L});
    // Control+N is undone as one step over the whole grid, so the count is columns times rows, not
    // just the cells that held blocks.
    expectLine("Undo: " + std::to_string(columns * rows) + " cells", from);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        // Two sample cells: 0,10 must show tile 1,0 and 15,6 tile 3,1. The comparison of the saved
        // text below covers the rest.
        return tileMismatches(shot, tileset, 0, 10, 1, 0) == 0 && tileMismatches(shot, tileset, 15, 6, 3, 1) == 0;
    })) << "the level's tiles are not back";

    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    EXPECT_EQ(savedLevelText(), original);
}

}
}
