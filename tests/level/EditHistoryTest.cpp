#include "level/EditHistory.h"

#include "level/ChangeSet.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const LevelBlock block("Block", 4, 4, true, false);
const LevelBlock empty;

// A 6 x 4 level with a platform at (1, 1) and a stone at (2, 3).
Level smallLevel()
{
    Level level;
    level.newLevel(6, 4);
    level.setBlock(1, 1, LevelBlock("Platform", 1, 2, false, true));
    level.setBlock(2, 3, LevelBlock("Stone", 3, 1, true, false));
    return level;
}

// The level as the first letter of each block's name, row by row.
std::string cells(const Level& level)
{
    std::string text;
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x)
            text += level.getBlock(x, y).name.substr(0, 1);
        text += "/";
    }
    return text;
}

// The steps the history could redo, counted on copies of both.
std::size_t redoableSteps(EditHistory history, Level level)
{
    std::size_t steps = 0;
    while (history.redo(level))
        ++steps;
    return steps;
}

class EditHistoryTest : public ::testing::Test {
protected:
    // One stroke over the given cells, as the mouse editor makes it.
    void stroke(Level& target, const std::vector<std::pair<int, int>>& at, const LevelBlock& with)
    {
        history.beginStroke();
        for (auto [x, y] : at)
            history.setBlock(target, x, y, with);
        history.endStroke();
    }
    void stroke(const std::vector<std::pair<int, int>>& at, const LevelBlock& with) { stroke(level, at, with); }

    Level level = smallLevel();
    const std::string original = cells(level);
    EditHistory history;
};

TEST_F(EditHistoryTest, AStrokeIsOneStepAndUndoRestoresEveryCellOfIt)
{
    stroke({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, block);
    EXPECT_EQ(history.undoableSteps(), 1u);
    EXPECT_EQ(cells(level), "BBBBEE/EPEEEE/EEEEEE/EESEEE/");

    EXPECT_EQ(history.undo(level), 4u);
    EXPECT_EQ(cells(level), original);
    EXPECT_EQ(history.redo(level), 4u);
    EXPECT_EQ(cells(level), "BBBBEE/EPEEEE/EEEEEE/EESEEE/");
}

// The level's info line and tileset name change as a step of their own,
// closing the open stroke, and undo and redo walk them with the cells.
TEST_F(EditHistoryTest, TheLevelsWordsAreAStepOfTheirOwn)
{
    level.infoLine = "First";
    level.tilesetFileName = "tiles.png";
    const std::uint64_t start = history.state();
    history.beginStroke();
    history.setBlock(level, 0, 0, block);
    EXPECT_FALSE(history.setWords(level, "First", "tiles.png")) << "words as they are are no step";
    EXPECT_EQ(history.undoableSteps(), 1u) << "the open stroke was not closed";
    ASSERT_TRUE(history.setWords(level, "Second", "rock.png"));
    EXPECT_EQ(history.lastChange().kind, EditHistory::LastChange::Kind::Words);
    EXPECT_EQ(history.undoableSteps(), 2u);
    EXPECT_EQ(level.infoLine, "Second");
    EXPECT_EQ(level.tilesetFileName, "rock.png");
    const std::string painted = cells(level);

    struct Walk {
        const char* what;
        bool undo;
        std::string info, tileset;
        bool paintedCells;
    };
    const std::vector<Walk> walks = {
        {"undo of the words", true, "First", "tiles.png", true},
        {"undo of the stroke", true, "First", "tiles.png", false},
        {"redo of the stroke", false, "First", "tiles.png", true},
        {"redo of the words", false, "Second", "rock.png", true},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        ASSERT_TRUE(walk.undo ? history.undo(level) : history.redo(level));
        EXPECT_EQ(level.infoLine, walk.info);
        EXPECT_EQ(level.tilesetFileName, walk.tileset);
        EXPECT_EQ(cells(level), walk.paintedCells ? painted : original);
    }
    history.undo(level);
    history.undo(level);
    EXPECT_EQ(history.state(), start);
}

TEST_F(EditHistoryTest, SettingACellToWhatItHoldsRecordsNothing)
{
    // Holding the button over one cell sets it on every update: one change only.
    history.beginStroke();
    for (int update = 0; update < 60; ++update)
        history.setBlock(level, 4, 2, block);
    history.endStroke();
    EXPECT_EQ(history.undo(level), 1u);
    EXPECT_EQ(history.redo(level), 1u);

    // Erasing an empty cell, or a stroke that ends where it began, is no step at all.
    stroke({{5, 0}}, empty);
    history.beginStroke();
    history.setBlock(level, 5, 1, block);
    history.setBlock(level, 5, 1, empty);
    history.endStroke();
    EXPECT_EQ(history.undoableSteps(), 1u);
}

TEST_F(EditHistoryTest, NothingToUndoOrRedoChangesNothing)
{
    EXPECT_EQ(history.undo(level), std::nullopt);
    EXPECT_EQ(history.redo(level), std::nullopt);
    stroke({{0, 0}}, block);
    history.undo(level);
    EXPECT_EQ(history.undo(level), std::nullopt);
    EXPECT_EQ(cells(level), original);
    history.redo(level);
    EXPECT_EQ(history.redo(level), std::nullopt);
    EXPECT_EQ(cells(level), "BEEEEE/EPEEEE/EEEEEE/EESEEE/");
}

TEST_F(EditHistoryTest, UndoAndRedoWalkAMixOfPaintsErasesAndNewLevels)
{
    std::vector<std::string> states{cells(level)};
    stroke({{0, 0}, {0, 1}}, block);
    states.push_back(cells(level));
    stroke({{2, 3}, {1, 1}}, empty);
    states.push_back(cells(level));
    history.newLevel(level, 3, 2);
    states.push_back(cells(level));
    EXPECT_EQ(states.back(), "EEE/EEE/");
    stroke({{2, 1}}, block);
    states.push_back(cells(level));

    // Cells restored by each undo, newest step first: the paint, the new level
    // (the old 6 x 4 grid), the erase, the first paint.
    const std::size_t restored[] = {1, 24, 2, 2};
    for (int step = 3; step >= 0; --step) {
        EXPECT_EQ(history.undo(level), restored[3 - step]) << "undo back to state " << step;
        EXPECT_EQ(cells(level), states[step]);
    }
    EXPECT_EQ(level.width, 6);
    EXPECT_EQ(level.height, 4);
    const std::size_t redone[] = {2, 2, 6, 1};
    for (std::size_t step = 1; step < states.size(); ++step) {
        EXPECT_EQ(history.redo(level), redone[step - 1]) << "redo to state " << step;
        EXPECT_EQ(cells(level), states[step]);
    }
    EXPECT_EQ(level.width, 3);
}

TEST_F(EditHistoryTest, UndoOfANewLevelBringsBackTheGridWithItsSizeAndKeepsTheTexts)
{
    level.tilesetFileName = "tiles.png";
    level.infoLine = "Demo";
    history.newLevel(level, 20, 15);
    EXPECT_EQ(level.blocks.size(), 300u);
    EXPECT_EQ(history.undo(level), 24u);
    EXPECT_EQ(level.width, 6);
    EXPECT_EQ(level.height, 4);
    EXPECT_EQ(cells(level), original);
    EXPECT_EQ(level.tilesetFileName, "tiles.png");
    EXPECT_EQ(level.infoLine, "Demo");
    EXPECT_EQ(history.redo(level), 300u);
    EXPECT_EQ(level.width, 20);
}

TEST_F(EditHistoryTest, ANewEditAfterAnUndoDiscardsWhatCouldHaveBeenRedone)
{
    stroke({{0, 0}}, block);
    stroke({{1, 0}}, block);
    history.undo(level);
    EXPECT_EQ(redoableSteps(history, level), 1u);
    stroke({{5, 3}}, block);
    EXPECT_EQ(redoableSteps(history, level), 0u);
    EXPECT_EQ(history.redo(level), std::nullopt);
    EXPECT_EQ(cells(level), "BEEEEE/EPEEEE/EEEEEE/EESEEB/");
}

// The undone stroke is gone for good, not merely hidden behind the new one:
// walking back and forth over what is left never brings it back.
TEST_F(EditHistoryTest, ANewEditAfterAnUndoLeavesOnlyTheStepsBeforeItAndItself)
{
    stroke({{0, 0}}, block);
    stroke({{1, 0}}, block);
    history.undo(level);
    stroke({{5, 3}}, block);
    EXPECT_EQ(history.undoableSteps(), 2u);

    history.undo(level);
    history.undo(level);
    EXPECT_EQ(cells(level), original);
    history.redo(level);
    history.redo(level);
    EXPECT_EQ(history.redo(level), std::nullopt);
    EXPECT_EQ(cells(level), "BEEEEE/EPEEEE/EEEEEE/EESEEB/");
}

// A grid that can't be made leaves the level, its size and the history as
// they were: the old grid is back and matches the size the level claims.
TEST_F(EditHistoryTest, AFailedNewLevelPutsTheOldGridBack)
{
    stroke({{0, 0}}, block);
    const std::vector<std::pair<int, int>> sizes = {{-1, 5}, {4097, 4096}, {Level::maxCells, 2}};
    for (auto [width, height] : sizes) {
        EXPECT_THROW(history.newLevel(level, width, height), std::length_error) << width << " x " << height;
        EXPECT_EQ(level.width, 6);
        EXPECT_EQ(level.height, 4);
        EXPECT_EQ(level.blocks.size(), 6u * 4u);
        EXPECT_EQ(cells(level), "BEEEEE/EPEEEE/EEEEEE/EESEEE/");
        EXPECT_EQ(history.undoableSteps(), 1u);
    }
    history.undo(level);
    EXPECT_EQ(cells(level), original);
}

TEST_F(EditHistoryTest, UndoClosesAStrokeThatIsStillOpen)
{
    history.beginStroke();
    history.setBlock(level, 0, 0, block);
    history.setBlock(level, 1, 0, block);
    EXPECT_EQ(history.undo(level), 2u);
    EXPECT_EQ(cells(level), original);
}

TEST_F(EditHistoryTest, KeepsTheNewestHundredSteps)
{
    Level wide;
    wide.newLevel(static_cast<int>(EditHistory::maxSteps) + 20, 1);
    for (int x = 0; x < wide.width; ++x)
        stroke(wide, {{x, 0}}, block);
    std::size_t undone = 0;
    while (history.undo(wide))
        ++undone;
    EXPECT_EQ(undone, EditHistory::maxSteps);
    // The oldest steps fell out of the history: their cells keep the block.
    for (int x = 0; x < wide.width; ++x)
        EXPECT_EQ(wide.getBlock(x, 0).name, x < 20 ? "Block" : "Empty") << "column " << x;
}

TEST_F(EditHistoryTest, APaintStepKeepsOnlyTheCellsItChangedWhateverTheLevelSize)
{
    Level huge;
    huge.newLevel(2000, 2000);
    EditHistory onSmall;
    onSmall.beginStroke();
    onSmall.setBlock(level, 3, 2, block);
    onSmall.setBlock(level, 4, 2, block);
    onSmall.endStroke();
    stroke(huge, {{1998, 1999}, {1999, 1999}}, block);
    EXPECT_EQ(history.storedBlocks(), onSmall.storedBlocks());
    EXPECT_EQ(history.storedBlocks(), 4u); // before and after of two cells

    // Only a new level keeps a grid: the old one.
    history.newLevel(huge, 20, 15);
    EXPECT_EQ(history.storedBlocks(), 4u + 2000u * 2000u);
}

TEST_F(EditHistoryTest, EditsOutsideTheGridAreIgnoredSilently)
{
    testing::internal::CaptureStdout();
    stroke({{-1, 0}, {6, 0}, {0, 4}}, block);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(history.undoableSteps(), 0u);
}

// --- resizing ---------------------------------------------------------------

// Every block of the two levels equal in all its fields, and the sizes too.
::testing::AssertionResult sameGrid(const Level& actual, const Level& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    if (actual.blocks.size() != static_cast<std::size_t>(actual.width) * static_cast<std::size_t>(actual.height))
        return ::testing::AssertionFailure() << actual.blocks.size() << " blocks for the size";
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (!sameBlock(actual.getBlock(x, y), expected.getBlock(x, y)))
                return ::testing::AssertionFailure() << "cell " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}

// A resize by a column or a row, the level it gives, and the cells its undo
// and redo each put back.
struct ResizeCase {
    const char* what;
    int addColumns;
    int addRows;
    std::string after;
    std::size_t cellsChanged;
};

// Each resize on its own history, at the right and bottom or at the left and
// top: the level it gives, where it says the cells went, and undo, redo and
// undo again exact.
void expectResizesUndoExactly(const Level& before, const std::vector<ResizeCase>& cases, bool atTopLeft)
{
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Level level = before;
        EditHistory resizes;
        const sf::Vector2i shift = atTopLeft ? sf::Vector2i(c.addColumns, c.addRows) : sf::Vector2i(0, 0);

        EXPECT_EQ(atTopLeft ? resizes.resizeFromTopLeft(level, c.addColumns, c.addRows)
                            : resizes.resize(level, c.addColumns, c.addRows),
            std::nullopt);
        EXPECT_EQ(cells(level), c.after);
        EXPECT_EQ(level.width, before.width + c.addColumns);
        EXPECT_EQ(level.height, before.height + c.addRows);
        EXPECT_EQ(resizes.lastChange().shift, shift);
        const Level resized = level;
        ASSERT_EQ(resizes.undoableSteps(), 1u);

        EXPECT_EQ(resizes.undo(level), c.cellsChanged);
        EXPECT_TRUE(sameGrid(level, before));
        EXPECT_EQ(resizes.lastChange().shift, -shift);
        EXPECT_EQ(resizes.redo(level), c.cellsChanged);
        EXPECT_TRUE(sameGrid(level, resized));
        // And once more round: what the redo removed comes back again.
        resizes.undo(level);
        EXPECT_TRUE(sameGrid(level, before));
    }
}

TEST_F(EditHistoryTest, ResizeByAColumnOrARowKeepsEveryCellInPlaceAndUndoesExactly)
{
    // A block of its own in the last column and in the last row, with every
    // field different, so a cell lost or moved shows.
    level.setBlock(5, 0, LevelBlock("Gem", 0, 4, false, false));
    level.setBlock(5, 2, LevelBlock("Ledge", 1, 3, true, true));
    level.setBlock(0, 3, LevelBlock("Flag", 5, 2, false, false));
    expectResizesUndoExactly(level,
        {
            {"a column added at the right", 1, 0, "EEEEEGE/EPEEEEE/EEEEELE/FESEEEE/", 4},
            {"the rightmost column removed", -1, 0, "EEEEE/EPEEE/EEEEE/FESEE/", 4},
            {"a row added at the bottom", 0, 1, "EEEEEG/EPEEEE/EEEEEL/FESEEE/EEEEEE/", 6},
            {"the bottom row removed", 0, -1, "EEEEEG/EPEEEE/EEEEEL/", 6},
        },
        false);
}

TEST_F(EditHistoryTest, PaintsInAnAddedColumnUndoBeforeTheColumnGoes)
{
    const Level before = level;
    history.resize(level, 1, 0);
    history.resize(level, 0, 1);
    stroke({{6, 0}, {6, 4}, {0, 4}}, block);
    history.resize(level, -1, 0); // takes two painted cells with it
    EXPECT_EQ(cells(level), "EEEEEE/EPEEEE/EEEEEE/EESEEE/BEEEEE/");

    const std::size_t undone[] = {5, 3, 7, 4};
    for (const std::size_t count : undone)
        EXPECT_EQ(history.undo(level), count);
    EXPECT_TRUE(sameGrid(level, before));
    while (history.redo(level)) {
    }
    EXPECT_EQ(cells(level), "EEEEEE/EPEEEE/EEEEEE/EESEEE/BEEEEE/");
    EXPECT_EQ(history.storedBlocks(), 6u + 5u); // the stroke's three cells twice, the removed column
}

TEST_F(EditHistoryTest, AResizeClosesTheOpenStrokeAndIsAStepOfItsOwn)
{
    history.beginStroke();
    history.setBlock(level, 5, 0, block);
    history.resize(level, -1, 0);
    EXPECT_EQ(history.undoableSteps(), 2u);
    history.undo(level);
    EXPECT_EQ(cells(level), "EEEEEB/EPEEEE/EEEEEE/EESEEE/");
    history.undo(level);
    EXPECT_EQ(cells(level), original);
}

TEST_F(EditHistoryTest, ARunOfResizesOnALevelOfDistinctCellsMovesNoCellAndUndoesBackToTheStart)
{
    Level distinct;
    distinct.newLevel(9, 7);
    for (int y = 0; y < distinct.height; ++y)
        for (int x = 0; x < distinct.width; ++x)
            distinct.setBlock(x, y, LevelBlock(std::to_string(x) + "," + std::to_string(y), x, y, x % 2 == 0, y % 3 == 0));
    const Level start = distinct;
    const std::vector<std::pair<int, int>> presses = {
        {1, 0}, {1, 0}, {0, 1}, {-1, 0}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {1, 0}, {0, 1}};
    std::vector<Level> states{start};
    for (const auto& [columns, rows] : presses) {
        ASSERT_EQ(history.resize(distinct, columns, rows), std::nullopt);
        // Every cell inside both sizes is the one that was there.
        const Level& previous = states.back();
        for (int y = 0; y < std::min(previous.height, distinct.height); ++y)
            for (int x = 0; x < std::min(previous.width, distinct.width); ++x)
                ASSERT_TRUE(sameBlock(distinct.getBlock(x, y), previous.getBlock(x, y))) << x << "," << y;
        states.push_back(distinct);
    }
    for (std::size_t step = states.size() - 1; step-- > 0;) {
        history.undo(distinct);
        ASSERT_TRUE(sameGrid(distinct, states[step])) << "undo to state " << step;
    }
    for (std::size_t step = 1; step < states.size(); ++step) {
        history.redo(distinct);
        ASSERT_TRUE(sameGrid(distinct, states[step])) << "redo to state " << step;
    }
}

TEST_F(EditHistoryTest, AResizePastTheLimitsIsRefusedWithTheReasonAndChangesNothing)
{
    struct Case {
        const char* what;
        int width;
        int height;
        int addColumns;
        int addRows;
        const char* reason;
    };
    const char* const tooSmall = "a level keeps at least 1 x 1 cells";
    const char* const tooBig = "a level holds at most 16777216 cells (4096 x 4096)";
    const std::vector<Case> cases = {
        {"the last column", 1, 5, -1, 0, tooSmall},
        {"the last row", 5, 1, 0, -1, tooSmall},
        {"the last cell", 1, 1, 0, -1, tooSmall},
        {"a column beyond the cap", 4096, 4096, 1, 0, tooBig},
        {"a row beyond the cap", 4096, 4096, 0, 1, tooBig},
        {"a row of a wide level beyond the cap", 8192, 2048, 0, 1, tooBig},
        {"a column of a 1-wide level at the cap", 1, 16777216, 1, 0, tooBig},
        {"a row of a level with no column, past the cap of rows", 0, 16777216, 0, 1, tooBig},
        {"rows of a level with no column, past the cap of rows", 0, 3, 0, 16777214, tooBig},
        {"a column of a level with no row, past the cap of columns", 16777216, 0, 1, 0, tooBig},
        {"columns of a level with no row, past the largest int", 2, 0, INT_MAX, 0, tooBig},
        {"a grid of negative size", -3, -2, 1, 0, "the level has no grid (Control+N makes one)"},
        {"a grid of negative width", -3, 2, 0, 1, "the level has no grid (Control+N makes one)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limits are checked before any cell is touched, so a level at
        // the cap need not be built: only its size is read.
        Level sized;
        sized.width = c.width;
        sized.height = c.height;
        EditHistory resizes;
        EXPECT_EQ(resizes.resize(sized, c.addColumns, c.addRows), c.reason);
        EXPECT_EQ(sized.width, c.width);
        EXPECT_EQ(sized.height, c.height);
        EXPECT_TRUE(sized.blocks.empty());
        EXPECT_EQ(resizes.undoableSteps(), 0u);
    }

    // Down to 1 x 1 and back up is allowed.
    Level single;
    single.newLevel(2, 2);
    EXPECT_EQ(history.resize(single, -1, 0), std::nullopt);
    EXPECT_EQ(history.resize(single, 0, -1), std::nullopt);
    EXPECT_EQ(cells(single), "E/");
    EXPECT_EQ(history.resize(single, 1, 0), std::nullopt);
    EXPECT_EQ(cells(single), "EE/");
}

// --- the left and top edges ----------------------------------------------

TEST_F(EditHistoryTest, ResizeAtTheLeftOrTheTopMovesEveryCellWithTheEdgeAndUndoesExactly)
{
    level.setBlock(5, 0, LevelBlock("Gem", 0, 4, false, false));
    level.setBlock(5, 2, LevelBlock("Ledge", 1, 3, true, true));
    level.setBlock(0, 3, LevelBlock("Flag", 5, 2, false, false));
    level.setBlock(0, 0, LevelBlock("Ore", 2, 2, true, false));
    expectResizesUndoExactly(level,
        {
            {"a column added at the left", 1, 0, "EOEEEEG/EEPEEEE/EEEEEEL/EFESEEE/", 4},
            {"the leftmost column removed", -1, 0, "EEEEG/PEEEE/EEEEL/ESEEE/", 4},
            {"a row added at the top", 0, 1, "EEEEEE/OEEEEG/EPEEEE/EEEEEL/FESEEE/", 6},
            {"the top row removed", 0, -1, "EPEEEE/EEEEEL/FESEEE/", 6},
            {"two columns added at the left", 2, 0, "EEOEEEEG/EEEPEEEE/EEEEEEEL/EEFESEEE/", 8},
        },
        true);
}

TEST_F(EditHistoryTest, ResizesAtAllFourEdgesMixedWithStrokesUndoBackToTheStart)
{
    Level distinct;
    distinct.newLevel(5, 4);
    for (int y = 0; y < distinct.height; ++y)
        for (int x = 0; x < distinct.width; ++x)
            distinct.setBlock(x, y, LevelBlock(std::to_string(x) + "," + std::to_string(y), x, y, x % 2 == 0, y % 2 == 0));
    std::vector<Level> states{distinct};
    const auto step = [&](auto&& change) {
        change();
        states.push_back(distinct);
    };
    step([&] { history.resizeFromTopLeft(distinct, 1, 0); });
    step([&] { stroke(distinct, {{0, 0}, {0, 3}}, block); });
    step([&] { history.resizeFromTopLeft(distinct, 0, -1); });
    step([&] { history.resize(distinct, -1, 1); });
    step([&] { history.resizeFromTopLeft(distinct, -1, 1); });
    step([&] { stroke(distinct, {{3, 0}, {0, 4}}, block); });
    step([&] { history.resizeFromTopLeft(distinct, 0, 1); });
    for (std::size_t at = states.size() - 1; at-- > 0;) {
        ASSERT_TRUE(history.undo(distinct));
        ASSERT_TRUE(sameGrid(distinct, states[at])) << "undo to state " << at;
    }
    for (std::size_t at = 1; at < states.size(); ++at) {
        ASSERT_TRUE(history.redo(distinct));
        ASSERT_TRUE(sameGrid(distinct, states[at])) << "redo to state " << at;
    }
}

TEST_F(EditHistoryTest, ResizeAtTheTopLeftKeepsTheLimitsOfTheOtherEdges)
{
    Level single;
    single.newLevel(1, 1);
    EXPECT_EQ(history.resizeFromTopLeft(single, -1, 0), "a level keeps at least 1 x 1 cells");
    EXPECT_EQ(history.resizeFromTopLeft(single, 0, -1), "a level keeps at least 1 x 1 cells");
    Level full;
    full.width = 4096;
    full.height = 4096;
    EXPECT_EQ(history.resizeFromTopLeft(full, 1, 0), "a level holds at most 16777216 cells (4096 x 4096)");
    EXPECT_EQ(history.resizeFromTopLeft(full, 0, 1), "a level holds at most 16777216 cells (4096 x 4096)");
    EXPECT_EQ(history.undoableSteps(), 0u);
}

// --- change sets ------------------------------------------------------------

TEST_F(EditHistoryTest, AChangeSetIsOneStepOfTheCellsItChangesAndUndoesExactly)
{
    const LevelBlock plank("Platform", 0, 3, false, true);
    ChangeSet changes;
    changes.set(0, 0, block);
    changes.set(1, 1, block);   // over the platform
    changes.set(2, 3, LevelBlock("Stone", 3, 1, true, false)); // what is there already
    changes.set(-1, 2, block);  // outside: left out
    changes.set(6, 0, block);   // outside
    changes.set(4, 0, plank);
    changes.set(4, 0, block);   // set twice: the later block
    changes.set(5, 3, plank);
    const Level before = level;

    EXPECT_EQ(history.apply(level, changes), 4u);
    EXPECT_EQ(cells(level), "BEEEBE/EBEEEE/EEEEEE/EESEEP/");
    EXPECT_TRUE(sameBlock(level.getBlock(4, 0), block));
    EXPECT_EQ(history.undoableSteps(), 1u);
    EXPECT_EQ(history.storedBlocks(), 8u);
    const Level after = level;

    EXPECT_EQ(history.undo(level), 4u);
    EXPECT_TRUE(sameGrid(level, before));
    EXPECT_EQ(history.redo(level), 4u);
    EXPECT_TRUE(sameGrid(level, after));

    // A set that changes nothing is no step.
    EXPECT_EQ(history.apply(level, changes), 0u);
    EXPECT_EQ(history.undoableSteps(), 1u);
}

TEST_F(EditHistoryTest, AChangeSetClosesTheOpenStrokeFirst)
{
    history.beginStroke();
    history.setBlock(level, 0, 0, block);
    ChangeSet changes;
    changes.set(0, 1, block);
    history.apply(level, changes);
    EXPECT_EQ(history.undoableSteps(), 2u);
    EXPECT_EQ(history.undo(level), 1u);
    EXPECT_EQ(cells(level), "BEEEEE/EPEEEE/EEEEEE/EESEEE/");
}

TEST_F(EditHistoryTest, AStrokeOfAMillionCellsIsOneStepAndUndoesWhole)
{
    Level large;
    large.newLevel(1000, 1000);
    history.beginStroke();
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            history.setBlock(large, x, y, (x + y) % 2 ? block : LevelBlock("Platform", 1, 3, false, true));
    // Painting every cell again, the other way round, changes each cell's after only.
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            history.setBlock(large, x, y, (x + y) % 2 ? LevelBlock("Platform", 1, 3, false, true) : block);
    history.endStroke();
    EXPECT_EQ(history.storedBlocks(), 2u * 1000u * 1000u);
    EXPECT_EQ(history.undo(large), 1000u * 1000u);
    for (int y = 0; y < large.height; y += 97)
        for (int x = 0; x < large.width; x += 89)
            ASSERT_EQ(large.getBlock(x, y).name, "Empty") << x << "," << y;
}

// A level that loses rows behind the history's back while a stroke is open
// keeps its width, so the stroke goes on; the cells it already holds past
// the new end must not be looked up in the smaller grid.
TEST_F(EditHistoryTest, AStrokeGoesOnSafelyOverALevelThatLostRowsBehindItsBack)
{
    Level large;
    large.newLevel(1000, 1000);
    history.beginStroke();
    EXPECT_TRUE(history.setBlock(large, 999, 999, block));
    large.blocks.resize(1000);
    large.height = 1;
    EXPECT_TRUE(history.setBlock(large, 3, 0, block));
    history.endStroke();
    EXPECT_TRUE(history.undo(large).has_value());
    EXPECT_EQ(large.getBlock(3, 0).name, "Empty");
}

// --- the state of the level -------------------------------------------------

TEST_F(EditHistoryTest, TheStateNamesTheLevelAsTheDoneStepsMakeIt)
{
    const std::uint64_t start = history.state();
    stroke({{0, 0}}, block);
    const std::uint64_t painted = history.state();
    EXPECT_NE(painted, start);
    history.undo(level);
    EXPECT_EQ(history.state(), start);
    history.redo(level);
    EXPECT_EQ(history.state(), painted);

    // An open stroke is not a step yet.
    history.beginStroke();
    history.setBlock(level, 1, 0, block);
    EXPECT_TRUE(history.strokeOpenWithChanges());
    EXPECT_EQ(history.state(), painted);
    history.endStroke();
    EXPECT_FALSE(history.strokeOpenWithChanges());
    const std::uint64_t twice = history.state();

    // A new step after an undo is another state, never the one it replaced.
    history.undo(level);
    stroke({{2, 0}}, block);
    EXPECT_NE(history.state(), twice);
    EXPECT_NE(history.state(), painted);
    history.undo(level);
    EXPECT_EQ(history.state(), painted);
}

TEST_F(EditHistoryTest, TheStateBeforeTheOldestKeptStepIsNotTheStartOnceStepsFellOut)
{
    Level wide;
    wide.newLevel(static_cast<int>(EditHistory::maxSteps) + 5, 1);
    const std::uint64_t start = history.state();
    for (int x = 0; x < wide.width; ++x)
        stroke(wide, {{x, 0}}, block);
    while (history.undo(wide)) {
    }
    // Five steps fell out: the level is not the one it started as.
    EXPECT_NE(history.state(), start);
}

// Whole-level steps of a large level would outgrow the machine long before
// the hundredth: the oldest go once the history's bytes pass its limit.
TEST_F(EditHistoryTest, TheOldestStepsAreDroppedOnceTheHistoryOutgrowsItsBytes)
{
    Level big;
    big.newLevel(100, 100);
    // What one whole-level replacement of it keeps: the other grid.
    EditHistory measure;
    measure.newLevel(big, 100, 100);
    const std::size_t gridStep = measure.storedBytes();
    EXPECT_GE(gridStep, 100u * 100u * sizeof(LevelBlock));
    EXPECT_LT(gridStep, 2 * 100u * 100u * sizeof(LevelBlock));

    // Room for three such steps, not four.
    history.setByteLimit(3 * gridStep + gridStep / 2);
    for (int step = 0; step < 3; ++step)
        history.newLevel(big, 100, 100);
    EXPECT_EQ(history.undoableSteps(), 3u);
    EXPECT_EQ(history.takeDroppedForBytes(), 0u);
    EXPECT_FALSE(history.droppedOldest());

    stroke(big, {{1, 1}}, block); // a small step fits beside them
    EXPECT_EQ(history.undoableSteps(), 4u);
    history.newLevel(big, 100, 100);
    EXPECT_EQ(history.undoableSteps(), 4u); // the oldest went; the stroke stays
    EXPECT_EQ(history.takeDroppedForBytes(), 1u);
    EXPECT_EQ(history.takeDroppedForBytes(), 0u) << "told once";
    EXPECT_TRUE(history.droppedOldest());
    EXPECT_LE(history.storedBytes(), history.byteLimit());

    // One step larger than the whole limit is kept alone: the newest can always be undone.
    history.setByteLimit(gridStep / 2);
    history.newLevel(big, 100, 100);
    EXPECT_EQ(history.undoableSteps(), 1u);
    EXPECT_EQ(history.takeDroppedForBytes(), 4u);
    EXPECT_TRUE(history.undo(big));
}

TEST_F(EditHistoryTest, TheBytesFollowWhatTheStepsHoldThroughUndoRedoAndANewStep)
{
    Level grid;
    grid.newLevel(50, 50);
    const std::size_t before = history.storedBytes();
    EXPECT_EQ(before, 0u);
    // A small grid for the large one: the step keeps the large one while done, the small one while undone.
    history.newLevel(grid, 5, 5);
    const std::size_t done = history.storedBytes();
    history.undo(grid);
    const std::size_t undone = history.storedBytes();
    EXPECT_LT(undone, done);
    history.redo(grid);
    EXPECT_EQ(history.storedBytes(), done);

    // A new step after an undo drops the undone ones, and their bytes.
    history.undo(grid);
    stroke(grid, {{0, 0}}, block);
    EXPECT_EQ(history.undoableSteps(), 1u);
    EXPECT_LT(history.storedBytes(), undone);

    // The count's bound drops steps too, but none for the bytes.
    for (std::size_t step = 0; step <= EditHistory::maxSteps; ++step)
        stroke(grid, {{static_cast<int>(step % 50), 1 + static_cast<int>(step / 50)}}, block);
    EXPECT_EQ(history.undoableSteps(), EditHistory::maxSteps);
    EXPECT_TRUE(history.droppedOldest());
    EXPECT_EQ(history.takeDroppedForBytes(), 0u);

    EXPECT_GE(EditHistory::defaultByteLimit(), std::size_t{64} << 20) << "a quarter of any machine that runs the game";
}

} // namespace
