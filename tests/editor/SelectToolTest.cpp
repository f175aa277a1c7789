#include "editor/EditorTools.h"

#include "editor/ToolDriver.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// The document, the brush and the tools come from ToolDriver. Each test gets a fixture of its own,
// with the select tool chosen before it starts.
class SelectToolTest : public ::testing::Test, protected ToolDriver {
protected:
    void SetUp() override { tools.setLeftTool(EditorTools::LeftTool::Select); }
};

TEST_F(SelectToolTest, ADragSelectsTheRectangleBetweenItsEndsFromEveryCornerAndOnlyInsideTheLevel)
{
    struct Case {
        const char* what;
        sf::Vector2i press;
        sf::Vector2i release;
        std::optional<CellRect> selected;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"down and right", {1, 1}, {3, 2}, CellRect{{1, 1}, {3, 2}}, "Selected 3 x 2 cells at 1,1\n"},
        {"up and left", {3, 2}, {1, 1}, CellRect{{1, 1}, {3, 2}}, "Selected 3 x 2 cells at 1,1\n"},
        {"up and right", {1, 2}, {3, 1}, CellRect{{1, 1}, {3, 2}}, "Selected 3 x 2 cells at 1,1\n"},
        {"down and left", {3, 1}, {1, 2}, CellRect{{1, 1}, {3, 2}}, "Selected 3 x 2 cells at 1,1\n"},
        {"one cell", {4, 3}, {4, 3}, CellRect{{4, 3}, {1, 1}}, "Selected 1 x 1 cells at 4,3\n"},
        {"past the top-left corner", {-3, -2}, {1, 1}, CellRect{{0, 0}, {2, 2}}, "Selected 2 x 2 cells at 0,0\n"},
        {"past the bottom-right corner", {4, 2}, {9, 7}, CellRect{{4, 2}, {2, 2}}, "Selected 2 x 2 cells at 4,2\n"},
        {"across the whole level", {7, -1}, {-1, 5}, CellRect{{0, 0}, {6, 4}}, "Selected 6 x 4 cells at 0,0\n"},
        {"wholly outside", {7, 1}, {9, 2}, std::nullopt, ""},
    };
    start({"......", "......", "......", "......"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        document.clearSelection();
        EXPECT_EQ(drag({c.press, c.release}), c.line);
        EXPECT_EQ(document.selection(), c.selected);
    }
    // Selecting changes no cell and makes no step.
    EXPECT_EQ(document.history().undoableSteps(), 0u);
}

TEST_F(SelectToolTest, TheSelectionShowsItsRectangleWhileDraggedAndTheCursorsCellBefore)
{
    start({"......", "......", "......"});
    const CellRect all{{0, 0}, {6, 3}};
    // With nothing pressed, the preview is the single cell under the cursor.
    EXPECT_EQ(std::get<CellRect>(tools.preview(document, brush, {2, 1}, false, all).shape), (CellRect{{2, 1}, {1, 1}}));
    tools.update(document, brush, sf::Vector2i(4, 2), true, false, false);
    tools.update(document, brush, sf::Vector2i(1, 0), true, false, false);
    // Both end cells count: columns 1 to 4 and rows 0 to 2 give 4 x 3 cells from 1,0.
    EXPECT_EQ(std::get<CellRect>(tools.preview(document, brush, {1, 0}, false, all).shape), (CellRect{{1, 0}, {4, 3}}));
    tools.release(document, brush);
}

TEST_F(SelectToolTest, ADragInsideTheSelectionMovesItsCellsAsOneStepThatUndoAndRedoTakeExactly)
{
    struct Case {
        const char* what;
        std::vector<sf::Vector2i> moveDrag;
        std::string line;
        Rows after;
        std::optional<CellRect> selectedAfter;
    };
    // The island: grass over dirt in the middle, "Empty" at the dirt's sides.
    const Rows before = {
        ".......",
        ".gggg..",
        "..dd...",
        "...p...",
        "c......",
    };
    const std::vector<Case> cases = {
        {"right by two", {{2, 1}, {4, 1}}, "Moved 4 x 2 cells by 2,0\n",
            {".......", "...gggg", "....dd.", "...p...", "c......"}, CellRect{{3, 1}, {4, 2}}},
        // The plank below keeps its cell, as under a brush.
        {"onto itself, a row down: the cells it leaves are Empty", {{3, 2}, {3, 3}}, "Moved 4 x 2 cells by 0,1\n",
            {".......", ".......", ".gggg..", "..dp...", "c......"}, CellRect{{1, 2}, {4, 2}}},
        {"over the crate: its Empty cells leave the crate", {{1, 1}, {0, 3}}, "Moved 4 x 2 cells by -1,2\n",
            {".......", ".......", ".......", "gggp...", "cdd...."}, CellRect{{0, 3}, {4, 2}}},
        {"past the right edge", {{1, 1}, {5, 1}}, "Moved 4 x 2 cells by 4,0, 2 x 2 cells of them inside the level\n",
            {".......", ".....gg", "......d", "...p...", "c......"}, CellRect{{5, 1}, {2, 2}}},
        {"out of the level", {{1, 1}, {9, 1}}, "Moved 4 x 2 cells by 8,0, all of them out of the level\n",
            {".......", ".......", ".......", "...p...", "c......"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(before);
        drag({{1, 1}, {4, 2}});
        EXPECT_EQ(drag(c.moveDrag), c.line);
        EXPECT_EQ(document.selection(), c.selectedAfter);
        expectOneStep(before, c.after);
    }
}

TEST_F(SelectToolTest, AMoveKeepsThePlatformGuardOfTheCellsItLandsOn)
{
    start({"gg..", "..p."});
    drag({{0, 0}, {1, 0}});
    // The line counts the cells picked up, also the one that finds no place.
    EXPECT_EQ(drag({{0, 0}, {2, 1}}), "Moved 2 x 1 cells by 2,1\n");
    // Its first cell lands on the plank, which stays.
    EXPECT_EQ(rows(), (Rows{"....", "..pg"}));
}

// A move lifts its cells before it puts them down, so a plank of its own is
// gone from where it was when the cells land: a move by less than its size
// lands some of its cells on its own plank's cell, and they are put there.
TEST_F(SelectToolTest, AMoveByLessThanItsSizeLandsItsCellsWhereItsOwnPlankWas)
{
    struct Case {
        const char* what;
        Rows before;
        std::vector<sf::Vector2i> selectDrag;
        std::vector<sf::Vector2i> moveDrag;
        Rows after;
    };
    const std::vector<Case> cases = {
        {"left by one", {".pgd."}, {{1, 0}, {3, 0}}, {{2, 0}, {1, 0}}, {"pgd.."}},
        {"up by one", {"..", "p.", "g.", "d."}, {{0, 1}, {0, 3}}, {{0, 2}, {0, 1}}, {"p.", "g.", "d.", ".."}},
        {"up and left by one", {"...", ".pg", ".dd"}, {{1, 1}, {2, 2}}, {{2, 2}, {1, 1}}, {"pg.", "dd.", "..."}},
        {"two planks, right by one", {"pgp..."}, {{0, 0}, {2, 0}}, {{0, 0}, {1, 0}}, {".pgp.."}},
        // Its plank lands on one of the level's, which stays, as under a brush.
        {"its own plank onto the level's", {"..gp.p"}, {{2, 0}, {3, 0}}, {{3, 0}, {5, 0}}, {"....gp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.before);
        drag(c.selectDrag);
        drag(c.moveDrag);
        expectOneStep(c.before, c.after);
    }
}

TEST_F(SelectToolTest, TheSelectionFollowsTheLevelsSize)
{
    start({"......", "......", "......"});
    drag({{3, 1}, {5, 2}});
    // A column added at the left moves it right; a smaller level cuts it.
    document.resize(1, 0, true);
    EXPECT_EQ(document.selection(), (CellRect{{4, 1}, {3, 2}}));
    document.resize(-2, 0, false);
    EXPECT_EQ(document.selection(), (CellRect{{4, 1}, {1, 2}}));
    document.resize(-2, 0, false);
    EXPECT_EQ(document.selection(), std::nullopt);
    // Undoing the resizes brings the cells back, not the selection: it is no step.
    document.undo();
    EXPECT_EQ(document.selection(), std::nullopt);
    drag({{0, 0}, {1, 1}});
    document.newLevel(6, 3);
    EXPECT_EQ(document.selection(), std::nullopt);
    drag({{0, 0}, {1, 1}});
    document.undo();
    EXPECT_EQ(document.selection(), std::nullopt);
}

} // namespace
