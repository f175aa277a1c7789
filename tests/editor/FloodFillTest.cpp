/*
 * Checks which cells FloodFill::regionAt gathers from a start cell: those joined to it side by
 * side that hold the same block, inside the level and inside an optional limit. Levels are drawn
 * as rows of letters and the region is drawn back as rows of '*' and '-', so the expected and the
 * found region can be compared by eye when a test fails.
 */
#include "editor/FloodFill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A level from rows of letters: '#' a stone wall, '.' empty, 'p' a plank.
Level levelOf(const std::vector<std::string>& rows)
{
    Level level;
    // The width comes from the first row, so no other row may be shorter.
    level.newLevel(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (c == '#')
                level.setBlock(x, y, LevelBlock("Stone", 3, 0, true, false));
            else if (c == 'p')
                level.setBlock(x, y, LevelBlock("Platform", 0, 3, false, true));
            else if (c == 'P')
                level.setBlock(x, y, LevelBlock("Platform", 1, 3, false, true)); // another picture
        }
    return level;
}

// The region as the level's rows, its cells marked '*'.
std::vector<std::string> marked(const Level& level, const CellRegion& region)
{
    std::vector<std::string> rows;
    for (int y = 0; y < level.height; ++y) {
        std::string row;
        for (int x = 0; x < level.width; ++x)
            row += region.contains({x, y}) ? '*' : '-';
        rows.push_back(row);
    }
    return rows;
}

TEST(FloodFill, TheRegionIsTheCellsJoinedSideBySideThatHoldTheSameBlock)
{
    const Level level = levelOf({
        "..#....",
        "..#.##.",
        "###.#..",
        "....#.#",
        "pp.P#..",
    });
    struct Case {
        const char* what;
        sf::Vector2i start;
        std::vector<std::string> region;
    };
    // A diagonal touch does not join cells, which keeps the first region to its 4 cells. Planks
    // 0,4 and 3,4 share a name but not a picture, so each belongs to a region of its own.
    const std::vector<Case> cases = {
        {"a room closed by walls, not leaking across the corner at (2, 2)", {0, 0},
            {"**-----", "**-----", "-------", "-------", "-------"}},
        {"the winding space round the walls", {3, 0},
            {"---****", "---*--*", "---*-**", "****-*-", "--*--**"}},
        {"a wall: every stone joined to it", {2, 2},
            {"--*----", "--*----", "***----", "-------", "-------"}},
        {"planks of one picture, not the one of another", {0, 4},
            {"-------", "-------", "-------", "-------", "**-----"}},
        {"one cell on its own", {3, 4}, {"-------", "-------", "-------", "-------", "---*---"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(marked(level, FloodFill::regionAt(level, c.start)), c.region);
    }
}

TEST(FloodFill, AnEmptyLevelIsOneRegionAndNothingOutsideIsFilled)
{
    Level level;
    level.newLevel(300, 200);
    const CellRegion all = FloodFill::regionAt(level, {150, 7});
    // An open level of 60000 cells has to be filled to its last corner from a start in the middle.
    EXPECT_EQ(all.count(), 300u * 200u);
    // One start past each edge: the last column is 299 and the last row 199, so 300 and 200 are
    // already outside.
    for (const sf::Vector2i outside : {sf::Vector2i(-1, 0), sf::Vector2i(0, -1), sf::Vector2i(300, 5), sf::Vector2i(5, 200)})
        EXPECT_TRUE(FloodFill::regionAt(level, outside).empty());
    // This level was never given a size, so even 0,0 must give an empty region.
    Level none;
    EXPECT_TRUE(FloodFill::regionAt(none, {0, 0}).empty());
}

TEST(FloodFill, ALimitKeepsTheRegionInsideIt)
{
    const Level level = levelOf({
        ".......",
        ".#####.",
        ".......",
    });
    // Only the three columns from 1: the cells above and below the wall are
    // joined outside the limit only, so from above, the row below is not reached.
    const CellRegion region = FloodFill::regionAt(level, {2, 0}, CellRect{{1, 0}, {3, 3}});
    // The limit covers columns 1 to 3. The way round the wall leads through columns 0 and 6, both
    // outside it, so only three cells of row 0 are found.
    EXPECT_EQ(marked(level, region), (std::vector<std::string>{"-***---", "-------", "-------"}));
    // The start is inside the level but outside the limit, so the region is empty.
    EXPECT_TRUE(FloodFill::regionAt(level, {0, 0}, CellRect{{1, 0}, {3, 3}}).empty());
}

} // namespace
