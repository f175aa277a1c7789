/*
 * Drives the editor's mouse tools one update at a time on small levels and checks the lines
 * printed, the cells left behind and the undo steps. Levels go in as rows of letters and come back
 * out as letters, so a test compares pictures. An update hands the tools the cell under the cursor
 * and the held buttons; the tools edit the document, whose lines land in a string stream that is
 * emptied at every look. A stroke runs until the release, which the tests call before they undo or
 * count steps.
 */
#include "editor/EditorTools.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const LevelBlock stone("Stone", 3, 0, true, false);
// The fill test paints with a platform brush of picture 0,3 and expects 'p' back, so this plank
// has to equal the block that brush makes.
const LevelBlock plank("Platform", 0, 3, false, true);
const LevelBlock flower("Decoration", 4, 1, false, false);

// The editor's tools on a document of their own, driven update by update as
// the game drives them.
class EditorToolsTest : public ::testing::Test {
protected:
    // A 12 x 8 level from rows of letters: '#' stone, 'p' plank, 'f' flower, '.' empty.
    void levelOf(const std::vector<std::string>& rows)
    {
        Level level;
        // The first row sets the width of the whole level, so there must be at least one row and
        // no later row may be shorter. Four rows of 6 letters give a 6 x 4 level.
        level.newLevel(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x) {
                const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                // Any letter other than '.', '#' and 'p' becomes a flower, a mistyped one too.
                if (c != '.')
                    level.setBlock(x, y, c == '#' ? stone : c == 'p' ? plank : flower);
            }
        // Replacing the level also starts the history afresh, so a test that calls this for each
        // case counts the steps of that case alone.
        document.replace(level);
    }

    // The level as its letters again, 'B' for the crate, 'e' for an empty cell with a picture.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> text;
        const Level& level = document.level();
        for (int y = 0; y < level.height; ++y) {
            std::string row;
            for (int x = 0; x < level.width; ++x) {
                const LevelBlock block = level.getBlock(x, y);
                // Stone, plank and flower are compared as whole blocks, the crate and the empty
                // cell by name alone. A 'B' therefore does not tell which picture was painted; the
                // printed line does.
                row += sameBlock(block, stone) ? '#' : sameBlock(block, plank) ? 'p' : sameBlock(block, flower) ? 'f'
                    : block.name == "Block" ? 'B' : block.name == "Empty" ? '.' : '?';
            }
            text.push_back(row);
        }
        return text;
    }

    // One update with the buttons held over `cell` (nothing: off the window).
    std::string update(std::optional<sf::Vector2i> cell, bool left = true, bool right = false, bool shift = false)
    {
        tools.update(document, brush, cell, left, right, shift);
        return printed();
    }

    // A Shift-drag paints and prints here. A plain drag has printed its lines during the updates
    // and gives an empty string.
    std::string release()
    {
        tools.release(document, brush);
        return printed();
    }

    std::string printed()
    {
        // Taking the text empties the stream, so an expectation sees just the lines written since
        // the last look.
        const std::string text = out.str();
        out.str("");
        return text;
    }

    // The stream and the level come before the document because members are built in the order
    // they are declared, and the document is built on both.
    std::ostringstream out;
    Level edited;
    LevelDocument document{edited, out};
    EditorTools tools;
    Brush brush;
};

TEST_F(EditorToolsTest, AQuickDragPaintsEveryCellOnTheWayOnceAndTheCursorsCellEveryUpdate)
{
    levelOf({"............", "............", "............", "............"});
    EXPECT_EQ(update(sf::Vector2i(1, 1)), "Platform added at: 1,1\n");
    EXPECT_EQ(update(sf::Vector2i(1, 1)), "Platform added at: 1,1\n"); // held still: painted again
    // The line starts after the last cell reached: from 1,1 to 4,1 it adds columns 2, 3 and 4 and
    // does not print 1,1 again.
    EXPECT_EQ(update(sf::Vector2i(4, 1)),
        "Platform added at: 2,1\nPlatform added at: 3,1\nPlatform added at: 4,1\n");
    EXPECT_EQ(update(sf::Vector2i(6, 3)), "Platform added at: 5,2\nPlatform added at: 6,3\n");
    // Off the grid the line goes on, painting only what lies inside.
    EXPECT_EQ(update(sf::Vector2i(14, 3)),
        "Platform added at: 7,3\nPlatform added at: 8,3\nPlatform added at: 9,3\nPlatform added at: 10,3\n"
        "Platform added at: 11,3\n");
    // From 14,3 to 14,0 the line runs up column 14, and the last column of the level is 11, so
    // there is nothing to paint.
    EXPECT_EQ(update(sf::Vector2i(14, 0)), "");
    EXPECT_EQ(release(), "");
    EXPECT_EQ(rows(), (std::vector<std::string>{"............", ".BBBB.......", ".....B......", "......BBBBBB"}));
    // The whole drag is one step.
    document.undo();
    // 1 + 3 + 2 + 5 cells make 11. Cell 1,1 was painted in two updates but counts once.
    EXPECT_EQ(printed(), "Undo: 11 cells\n");
    EXPECT_EQ(document.history().undoableSteps(), 0u);
}

TEST_F(EditorToolsTest, TheCursorLeavingTheWindowBreaksTheLine)
{
    levelOf({"............", "............"});
    update(sf::Vector2i(0, 0));
    EXPECT_EQ(update(std::nullopt), "");
    // A line still joined to 0,0 would have painted columns 1 to 4 on the way here.
    EXPECT_EQ(update(sf::Vector2i(5, 0)), "Platform added at: 5,0\n");
    tools.breakLine(); // a zoom
    EXPECT_EQ(update(sf::Vector2i(5, 1)), "Platform added at: 5,1\n");
    EXPECT_EQ(update(sf::Vector2i(8, 1)), "Platform added at: 6,1\nPlatform added at: 7,1\nPlatform added at: 8,1\n");
    release();
}

TEST_F(EditorToolsTest, TheRightButtonClearsAlongTheLineByItsOwnRule)
{
    levelOf({"#pf#.#", "......"});
    update(sf::Vector2i(0, 0), false, true);
    // The flower at 2,0 stays and the empty cell at 4,0 prints nothing. Cell 0,0 was cleared by
    // the update before, whose line was taken and dropped.
    EXPECT_EQ(update(sf::Vector2i(5, 0), false, true),
        "Block deleted at: 1,0\nBlock deleted at: 3,0\nBlock deleted at: 5,0\n");
    release();
    EXPECT_EQ(rows(), (std::vector<std::string>{"..f...", "......"}));

    // Both buttons: the brush paints, and clears only where the brush left the cell alone.
    levelOf({"#p....", "......"});
    EXPECT_EQ(update(sf::Vector2i(0, 0), true, true), "Platform added at: 0,0\n");
    // The brush leaves a plank alone, so the right button gets its turn at 1,0. At 0,0 the brush
    // replaced the stone, and the new block was not cleared again.
    EXPECT_EQ(update(sf::Vector2i(1, 0), true, true), "Block deleted at: 1,0\n");
    release();
    EXPECT_EQ(rows(), (std::vector<std::string>{"B.....", "......"}));
}

TEST_F(EditorToolsTest, AShiftDragPaintsTheRectangleOnReleaseAsOneStepWithOneLine)
{
    struct Case {
        const char* what;
        sf::Vector2i press;
        sf::Vector2i release;
        bool right;
        std::string line;
        std::vector<std::string> after;
    };
    const std::vector<std::string> before = {"......", ".#p...", "..f...", "......"};
    // The line gives the size of the rectangle inside the level, not the number of cells changed.
    // From 1,1 to 3,2 it says 3 x 2 although the plank at 2,1 is kept and 5 cells change. If no
    // cell changes, there is no line.
    const std::vector<Case> cases = {
        {"down and right", {1, 1}, {3, 2}, false, "Painted 3 x 2 cells: block (4,4)\n",
            {"......", ".BpB..", ".BBB..", "......"}},
        {"up and left, the same", {3, 2}, {1, 1}, false, "Painted 3 x 2 cells: block (4,4)\n",
            {"......", ".BpB..", ".BBB..", "......"}},
        {"down and left", {3, 0}, {2, 3}, false, "Painted 2 x 4 cells: block (4,4)\n",
            {"..BB..", ".#pB..", "..BB..", "..BB.."}},
        {"past every edge: what lies inside", {-3, -2}, {9, 7}, false, "Painted 6 x 4 cells: block (4,4)\n",
            {"BBBBBB", "BBpBBB", "BBBBBB", "BBBBBB"}},
        {"one cell", {4, 3}, {4, 3}, false, "Painted 1 x 1 cells: block (4,4)\n",
            {"......", ".#p...", "..f...", "....B."}},
        {"the right button clears blocks and platforms only", {0, 0}, {5, 3}, true, "Erased 6 x 4 cells\n",
            {"......", "......", "..f...", "......"}},
        {"wholly outside: nothing", {7, 0}, {9, 2}, false, "", {"......", ".#p...", "..f...", "......"}},
        {"only a plank: nothing", {2, 1}, {2, 1}, false, "", {"......", ".#p...", "..f...", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levelOf(before);
        EXPECT_EQ(update(c.press, !c.right, c.right, true), "");
        // Shift may be let go during the drag: the stroke stays a rectangle.
        EXPECT_EQ(update(c.release, !c.right, c.right, false), "");
        EXPECT_EQ(rows(), before) << "painted before the release";
        EXPECT_EQ(release(), c.line);
        EXPECT_EQ(rows(), c.after);
        // A rectangle that changed nothing left no step, so there is nothing to take back.
        if (c.line.empty())
            continue;
        document.undo();
        printed();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(document.history().undoableSteps(), 0u);
    }
}

TEST_F(EditorToolsTest, TheRectangleShowsItsOutlineWhileDragged)
{
    levelOf({"......", "......", "......"});
    const CellRect visible{{0, 0}, {6, 3}};
    const ToolPreview before = tools.preview(document, brush, {2, 1}, true, visible);
    EXPECT_EQ(std::get<CellRect>(before.shape), (CellRect{{2, 1}, {1, 1}}));
    update(sf::Vector2i(4, 2), true, false, true);
    update(sf::Vector2i(1, 0), true, false, true);
    // The outline spans the pressed cell and the present one, both included: columns 1 to 4 and
    // rows 0 to 2 give a size of 4 x 3 at 1,0.
    EXPECT_EQ(std::get<CellRect>(tools.preview(document, brush, {1, 0}, true, visible).shape),
        (CellRect{{1, 0}, {4, 3}}));
    EXPECT_TRUE(tools.outlinesAlways(false)); // the drag's own tool, Shift or not
    release();
    EXPECT_FALSE(tools.outlinesAlways(false));
}

TEST_F(EditorToolsTest, TheBucketFillsTheCellsJoinedToTheClickedOneThatHoldItsBlock)
{
    struct Case {
        const char* what;
        Brush::Kind kind;
        sf::Vector2i picture;
        sf::Vector2i click;
        std::string line;
        std::vector<std::string> after;
    };
    const std::vector<std::string> before = {"..#...", "..#.pp", "###.ff", "......"};
    // Clicking 3,3 joins the 6 cells of the bottom row, 3 going up column 3 and 2 more at the top
    // right, 11 in all. The stone wall keeps the room at the top left out.
    const std::vector<Case> cases = {
        {"a room", Brush::Kind::Block, {4, 4}, {0, 0}, "Filled 4 cells: block (4,4)\n",
            {"BB#...", "BB#.pp", "###.ff", "......"}},
        {"round the walls", Brush::Kind::Block, {4, 4}, {3, 3}, "Filled 11 cells: block (4,4)\n",
            {"..#BBB", "..#Bpp", "###Bff", "BBBBBB"}},
        {"the wall itself", Brush::Kind::Eraser, {4, 4}, {2, 2}, "Erased 5 cells\n",
            {"......", "....pp", "....ff", "......"}},
        {"planks are kept from a pictured brush", Brush::Kind::Decoration, {4, 1}, {4, 1}, "", before},
        {"the eraser takes planks", Brush::Kind::Eraser, {4, 4}, {5, 1}, "Erased 2 cells\n",
            {"..#...", "..#...", "###.ff", "......"}},
        {"flowers become planks", Brush::Kind::Platform, {0, 3}, {4, 2}, "Filled 2 cells: platform (0,3)\n",
            {"..#...", "..#.pp", "###.pp", "......"}},
        {"what the brush holds already: nothing", Brush::Kind::Decoration, {4, 1}, {4, 2}, "", before},
        {"outside the level: nothing", Brush::Kind::Block, {4, 4}, {6, 0}, "", before},
    };
    // Chosen once for all the cases: the tool stays set through releases and new levels.
    tools.setLeftTool(EditorTools::LeftTool::Fill);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levelOf(before);
        brush.kind = c.kind;
        brush.tileX = c.picture.x;
        brush.tileY = c.picture.y;
        EXPECT_EQ(update(c.click), c.line);
        // Held and dragged, it fills nothing more.
        EXPECT_EQ(update(c.click + sf::Vector2i(0, 1)), "");
        release();
        EXPECT_EQ(rows(), c.after);
        if (c.line.empty()) {
            EXPECT_EQ(document.history().undoableSteps(), 0u);
            continue;
        }
        EXPECT_EQ(document.history().undoableSteps(), 1u);
        document.undo();
        printed();
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(EditorToolsTest, TheBucketsOutlineIsTheRegionItWouldFillAndTheRightButtonStillClears)
{
    levelOf({"..#...", "..#...", "###..."});
    tools.setLeftTool(EditorTools::LeftTool::Fill);
    const ToolPreview room = tools.preview(document, brush, {0, 0}, false, CellRect{{0, 0}, {6, 3}});
    ASSERT_TRUE(std::holds_alternative<CellRegion>(room.shape));
    // The room is columns 0 and 1 of rows 0 and 1, closed off by the stone, hence 4 cells.
    EXPECT_EQ(std::get<CellRegion>(room.shape).count(), 4u);
    EXPECT_TRUE(tools.outlinesAlways(false));
    // The right button is no bucket.
    EXPECT_EQ(update(sf::Vector2i(2, 0), false, true), "Block deleted at: 2,0\n");
    release();
}

} // namespace
