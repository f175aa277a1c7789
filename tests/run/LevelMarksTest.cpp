/*
 * Checks where LevelMarks puts the player at the start of a level and when a box counts as having
 * reached a goal. The start tests add it as a listener to a document and then edit through that
 * document, so the answers must follow the edits. The goal test asks a static function about a
 * bare level and needs neither. Cells are 32 pixels wide and high, so cell (3, 2) has its corner
 * at (96, 64).
 */
#include "run/LevelMarks.h"

#include "editor/LevelDocument.h"
#include "level/Level.h"
#include "support/Painting.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Not a multiple of 32, so it cannot be mistaken for the corner of a start cell.
const sf::Vector2f fallback(100, 100);
const sf::Vector2f playerBox(16, 16);

Level levelWith(int width, int height, const std::vector<std::pair<sf::Vector2i, LevelBlock>>& cells)
{
    Level level;
    level.newLevel(width, height);
    for (const auto& [cell, block] : cells)
        level.setBlock(cell.x, cell.y, block);
    return level;
}

const LevelBlock start("Start", 1, 2, false, false);
const LevelBlock flag("Flag", 5, 2, false, false);

TEST(LevelMarks, ThePlayerStartsAtTheFirstStartCellRowByRowInsideTheLevel)
{
    struct Case {
        const char* what;
        std::vector<sf::Vector2i> starts;
        sf::Vector2i size;
        sf::Vector2f box;
        sf::Vector2f position;
    };
    // A level of 20 by 15 cells is 640 by 480 pixels. A box of 40 by 48 in the last cell would
    // reach past that, so it moves back to 640 - 40 = 600 and 480 - 48 = 432. In a level of one
    // cell the same sum gives 32 - 40 = -8, and the corner at 0 must win.
    const std::vector<Case> cases = {
        {"none: where every level always started", {}, {20, 15}, playerBox, fallback},
        {"one: its top-left corner", {{3, 2}}, {20, 15}, playerBox, {96, 64}},
        {"several: the top row first", {{5, 4}, {9, 1}, {2, 3}}, {20, 15}, playerBox, {288, 32}},
        {"several in one row: the leftmost", {{7, 2}, {4, 2}, {6, 2}}, {20, 15}, playerBox, {128, 64}},
        {"in the last column and row the player's box fits the cell", {{19, 14}}, {20, 15}, playerBox, {608, 448}},
        {"a box wider than a cell moves back into the level", {{19, 14}}, {20, 15}, {40, 48}, {600, 432}},
        {"at the top-left nothing moves", {{0, 0}}, {20, 15}, {40, 48}, {0, 0}},
        {"a box larger than the level keeps to its corner", {{0, 0}}, {1, 1}, {40, 48}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<sf::Vector2i, LevelBlock>> cells;
        for (const sf::Vector2i cell : c.starts)
            cells.push_back({cell, start});
        std::ostringstream quiet;
        Level level;
        LevelDocument document(level, quiet);
        LevelMarks marks(document.level());
        // Added before the level is put in place, so that the marks are told of it.
        document.addListener(marks);
        document.replace(levelWith(c.size.x, c.size.y, cells));
        EXPECT_EQ(marks.startPosition(c.box, fallback), c.position);
    }
}

TEST(LevelMarks, TheStartFollowsTheLevelsEditsAndCountsThem)
{
    std::ostringstream quiet;
    Level level;
    LevelDocument document(level, quiet);
    LevelMarks marks(document.level());
    document.addListener(marks);
    document.replace(levelWith(20, 15, {{{8, 6}, start}}));
    // Read after loading, so that the count at the end covers only the edits below.
    const std::uint64_t loaded = marks.edits();
    EXPECT_EQ(marks.firstStart(), sf::Vector2i(8, 6));

    Brush startBrush;
    startBrush.kind = Brush::Kind::Start;
    paintCell(document, startBrush, {3, 6}); // earlier in its row
    document.endStroke();
    EXPECT_EQ(marks.firstStart(), sf::Vector2i(3, 6));
    Brush eraser;
    eraser.kind = Brush::Kind::Eraser;
    paintCell(document, eraser, {3, 6});
    document.endStroke();
    // The start painted over nothing is gone, so the search must go on to the later one.
    EXPECT_EQ(marks.firstStart(), sf::Vector2i(8, 6));
    document.undo(); // the erase taken back
    EXPECT_EQ(marks.firstStart(), sf::Vector2i(3, 6));
    document.resize(1, 0, true); // a column at the left moves every cell
    EXPECT_EQ(marks.firstStart(), sf::Vector2i(4, 6));
    document.newLevel(20, 15);
    EXPECT_EQ(marks.firstStart(), std::nullopt);
    // The painting, the erasing, the undo, the resize and the new level count one each; ending a
    // stroke adds nothing.
    EXPECT_EQ(marks.edits(), loaded + 5);
}

TEST(LevelMarks, AGoalIsReachedByABoxOverlappingItByMoreThanAnEdge)
{
    // The flag in cell (5, 5): pixels 160 to 192 both ways.
    const Level level = levelWith(20, 15, {{{5, 5}, flag}, {{19, 14}, flag}, {{8, 5}, LevelBlock("Flags", 0, 0, 0, 0)}});
    struct Case {
        const char* what;
        sf::FloatRect box;
        bool reached;
    };
    // A box of 16 at 144 ends at 160, where the flag begins, and only meets it; at 144.5 it ends
    // at 160.5 and overlaps. A position of 1e30 gives a cell number too large for an int, so it
    // must be limited before it is converted.
    const std::vector<Case> cases = {
        {"wholly inside", {165, 165, 16, 16}, true},
        {"a corner one pixel into it", {145, 145, 16, 16}, true},
        {"the other corner one pixel into it", {191, 191, 16, 16}, true},
        {"a corner a fraction into it", {144.5f, 144.5f, 16, 16}, true},
        {"corners that only meet", {144, 144, 16, 16}, false},
        {"corners that only meet, below right", {192, 192, 16, 16}, false},
        {"a side that only meets its side", {144, 170, 16, 16}, false},
        {"standing on its top", {170, 144, 16, 16}, false},
        {"across its top", {170, 150, 16, 16}, true},
        {"another name is no goal", {260, 165, 16, 16}, false},
        {"past the level's corner, over the last cell", {615, 455, 40, 40}, true},
        {"outside the level", {-40, -40, 16, 16}, false},
        {"far outside the level", {1e30f, -1e30f, 16, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LevelMarks::reachesGoal(level, c.box), c.reached);
    }
}

} // namespace
