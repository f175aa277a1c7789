/*
 * Checks what pasting through the stamp changes in a level, what it prints and how many undo steps
 * it leaves. Levels and stamps are written as rows of letters, with a dot for an empty cell. The
 * click and drag tests read the printed lines first and then call expectOneStep, which clears the
 * output.
 */
#include "editor/EditorTools.h"

#include "editor/ToolDriver.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Copied cells as the stamp, on a document of its own.
class StampToolTest : public ::testing::Test, protected ToolDriver {
protected:
    void start(const Rows& rows, const Rows& stamp)
    {
        // The level goes in first, as ToolDriver::start also tells the tools that the level was
        // replaced. It needs its qualified name because this start hides it.
        ToolDriver::start(rows);
        tools.startStamp(std::make_shared<const CellClip>(CellClip::of(letters::levelOf(stamp), {{0, 0}, {99, 99}})));
    }
};

TEST_F(StampToolTest, AClickPutsTheCellsDownLeavingWhatIsBelowItsEmptyCellsAndAnyPlankAsOneStep)
{
    struct Case {
        const char* what;
        sf::Vector2i at;
        std::string line;
        Rows after;
    };
    const Rows before = {"c.....", "..p...", "......"};
    const Rows stamp = {"gg.", ".dd"};
    // In the first case gg. lands on row 0 and turns c into g, while .dd lands on row 1, where
    // only column 1 becomes d since the p in column 2 stays.
    const std::vector<Case> cases = {
        {"inside", {0, 0}, "Pasted 3 x 2 cells at 0,0\n", {"gg....", ".dp...", "......"}},
        {"its Empty cell over the crate", {0, -1}, "Pasted 3 x 2 cells at 0,-1, 3 x 1 cells of them inside the level\n",
            {"cdd...", "..p...", "......"}},
        {"past the top-left corner", {-1, -1}, "Pasted 3 x 2 cells at -1,-1, 2 x 1 cells of them inside the level\n",
            {"dd....", "..p...", "......"}},
        {"past the bottom-right corner", {4, 2}, "Pasted 3 x 2 cells at 4,2, 2 x 1 cells of them inside the level\n",
            {"c.....", "..p...", "....gg"}},
        {"outside", {6, 0}, "Pasted nothing at 6,0: the 3 x 2 cells lie outside the level\n", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(before, stamp);
        EXPECT_EQ(drag({c.at}), c.line);
        // A paste wholly outside must add no undo step, so expectOneStep, which demands exactly
        // one, cannot serve here.
        if (c.after == before) {
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(document.history().undoableSteps(), 0u);
        } else {
            expectOneStep(before, c.after);
        }
    }
}

TEST_F(StampToolTest, ADragPutsTheCellsDownAgainAtEachStepOfTheirOwnSizeAsOneStep)
{
    struct Case {
        const char* what;
        std::vector<sf::Vector2i> path;
        std::string lines;
        Rows after;
    };
    const Rows before = {"......", "......", "......", "......"};
    // Places lie at whole multiples of the stamp's size from the press, rounded down: pressed at
    // column 4 with width 2, column 3 belongs to the place at 2. A jump from row 3 to row 1 also
    // fills row 2.
    const std::vector<Case> cases = {
        {"to the right: a place every two cells", {{0, 1}, {1, 1}, {2, 1}, {5, 1}},
            "Pasted 2 x 1 cells at 0,1\nPasted 2 x 1 cells at 2,1\nPasted 2 x 1 cells at 4,1\n",
            {"......", "gdgdgd", "......", "......"}},
        {"to the left and up, on the press's grid", {{4, 3}, {3, 3}, {3, 1}},
            "Pasted 2 x 1 cells at 4,3\nPasted 2 x 1 cells at 2,3\nPasted 2 x 1 cells at 2,2\n"
            "Pasted 2 x 1 cells at 2,1\n",
            {"......", "..gd..", "..gd..", "..gdgd"}},
        {"back over a place put down already: once", {{0, 0}, {2, 0}, {0, 0}},
            "Pasted 2 x 1 cells at 0,0\nPasted 2 x 1 cells at 2,0\n", {"gdgd..", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(before, {"gd"});
        EXPECT_EQ(drag(c.path), c.lines);
        expectOneStep(before, c.after);
    }
}

TEST_F(StampToolTest, ItsCellsFollowTheCursorUntilItEndsAndTheToolBeforeComesBack)
{
    // Fill is chosen before start so that endStamp has a tool other than the stamp to go back to.
    tools.setLeftTool(EditorTools::LeftTool::Fill);
    start({"....", "...."}, {"gg"});
    EXPECT_EQ(tools.leftTool(), EditorTools::LeftTool::Stamp);
    EXPECT_TRUE(tools.outlinesAlways(false));
    const ToolPreview preview = tools.preview(document, brush, {2, 1}, false, {{0, 0}, {4, 2}});
    const ClipPreview& shown = std::get<ClipPreview>(preview.shape);
    EXPECT_EQ(shown.area(), (CellRect{{2, 1}, {2, 1}}));
    EXPECT_EQ(shown.clip, tools.stamp());
    tools.endStamp();
    EXPECT_EQ(tools.leftTool(), EditorTools::LeftTool::Fill);
    // The right button still clears, stamp or not.
    start({"cc..", "...."}, {"gg"});
    tools.update(document, brush, sf::Vector2i(0, 0), false, true, false);
    tools.release(document, brush);
    EXPECT_EQ(rows(), (Rows{".c..", "...."}));
}

} // namespace
