/*
 * Checks the document that owns the editing of a level: each edit is one undo step, prints its
 * line, tells the listeners what changed and moves the level away from or back to its saved state.
 * The tests are mostly tables of steps run in order on one document, so a step starts from what
 * the one before it left and cannot be moved or dropped alone. After a step they compare the
 * printed text, the recorder's notes, the modified flag or the selection. Both the text and the
 * notes are emptied when read, so leftovers from preparation have to be taken first.
 */
#include "editor/LevelDocument.h"

#include "editor/FloodFill.h"
#include "editor/ListenerRecorder.h"
#include "support/Painting.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const LevelBlock crate("Block", 4, 4, true, false);

class LevelDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Level level;
        level.newLevel(6, 4);
        level.setBlock(1, 1, LevelBlock("Platform", 1, 2, false, true));
        document.replace(level);
        // Added after the level is put in place, so the recorder does not hear that replacement
        // and a test starts with no notes.
        document.addListener(recorder);
    }

    std::string printed()
    {
        const std::string text = out.str();
        out.str("");
        return text;
    }

    // Paints the cells as one undo step: they join the same stroke until endStroke closes it. A
    // test that wants the stroke still open calls paintCell itself.
    void paintStroke(const std::vector<sf::Vector2i>& cells, const Brush& brush = Brush())
    {
        for (const sf::Vector2i& cell : cells)
            paintCell(document, brush, cell);
        document.endStroke();
    }

    // The stream and the level are declared before the document that is built on them, so they
    // exist first and are destroyed after it.
    std::ostringstream out;
    Level edited;
    LevelDocument document{edited, out};
    Recorder recorder;
    TempDir folder;
};

TEST_F(LevelDocumentTest, TheLevelIsModifiedExactlyWhileItDiffersFromTheOneLastSaved)
{
    const std::string file = folder.file("level.txt");
    EXPECT_FALSE(document.isModified());
    // Each step: what it does, then whether the level now differs from the saved one.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool modified;
    };
    // The flag follows the level's place in the history, not the number of edits. After the save
    // with the stroke in place, undoing the added column gives false, one more undo gives true,
    // and the redo gives false again.
    const std::vector<Step> steps = {
        {"a stroke still held", [&] { paintCell(document, Brush(), {0, 0}); }, true},
        {"the stroke ended", [&] { document.endStroke(); }, true},
        {"undone", [&] { document.undo(); }, false},
        {"redone", [&] { document.redo(); }, true},
        {"saved", [&] { document.save(file, "saved"); }, false},
        {"a column added", [&] { document.resize(1, 0, false); }, true},
        {"undone back to the save", [&] { document.undo(); }, false},
        {"undone past the save", [&] { document.undo(); }, true},
        {"redone to the save", [&] { document.redo(); }, false},
        {"a new grid", [&] { document.newLevel(20, 15); }, true},
        {"undone", [&] { document.undo(); }, false},
        {"painted over the same block", [&] { paintStroke({{0, 0}}); }, false},
        {"a stroke that ends where it began", [&] {
             // Cell 3,3 is empty before and after, so the stroke as a whole changes nothing even
             // though both paints did.
             paintCell(document, Brush(), {3, 3});
             Brush eraser;
             eraser.kind = Brush::Kind::Eraser;
             paintCell(document, eraser, {3, 3});
             document.endStroke();
         }, false},
        {"another edit after an undo leaves the saved state behind", [&] {
             // The two strokes before this changed nothing and left no step, so this undo takes
             // back the block at 0,0, which is part of the saved level. Painting 5,0 then discards
             // the redo that would have restored it. The next undo gives a level without either
             // block, which still differs from the file.
             document.undo();
             paintStroke({{5, 0}});
         }, true},
        {"which undo cannot reach again", [&] { document.undo(); }, true},
        {"read back from the file", [&] { document.load(file); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(document.isModified(), step.modified);
    }
}

// The level's properties as a step: said, told, unsaved until saved, and
// undone back to the level as it was saved.
TEST_F(LevelDocumentTest, TheLevelsWordsAreAnEditOfTheirOwnThatUndoes)
{
    const std::string file = folder.file("level.txt");
    ASSERT_TRUE(document.save(file, "saved"));
    printed();
    // Drops the note of the save above, so the first step can expect to hear nothing.
    recorder.take();
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string line;
        std::vector<std::string> heard;
        bool modified;
    };
    // Undo and redo print the words now in force, not the ones left: undoing gives back the empty
    // info line and tileset the level began with. Setting the words it already has makes no step,
    // no line and no note.
    const std::vector<Step> steps = {
        {"the same words", [&] { document.setWords(edited.infoLine, edited.tilesetFileName); }, "", {}, false},
        {"new words", [&] { document.setWords("Up \x01high", "rock.png"); },
            "The level's info line is now \"Up \\x01high\", its tileset rock.png\n", {"words"}, true},
        {"undone", [&] { document.undo(); },
            "Undo: The level's info line is now \"\", its tileset \n", {"words"}, false},
        {"redone", [&] { document.redo(); },
            "Redo: The level's info line is now \"Up \\x01high\", its tileset rock.png\n", {"words"}, true},
        {"saved", [&] { document.save(file, "saved"); }, "saved\n", {"saved"}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(printed(), step.line);
        EXPECT_EQ(recorder.take(), step.heard);
        EXPECT_EQ(document.isModified(), step.modified);
    }
    // The file keeps the control character itself; the escaped form is for the printed line alone.
    Level saved;
    ASSERT_TRUE(saved.load(file));
    EXPECT_EQ(saved.infoLine, "Up \x01high");
    EXPECT_EQ(saved.tilesetFileName, "rock.png");
}

TEST_F(LevelDocumentTest, ASaveThatFailsLeavesTheLevelModified)
{
    paintStroke({{0, 0}});
    printed();
    // The level writer's own line, said where the document says its lines
    // (the game's announcer, which prints it and shows it), and nothing else.
    testing::internal::CaptureStdout();
    // The folders on this path do not exist, so the file cannot be opened for writing. The text
    // "saved" must not appear, and the level has to stay modified so that the unsaved stroke is
    // still known to be unsaved.
    EXPECT_FALSE(document.save(folder.file("no/such/folder/level.txt"), "saved"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(printed(), "Could not save file to '" + folder.file("no/such/folder/level.txt") + "'\n");
    EXPECT_TRUE(document.isModified());
}

TEST_F(LevelDocumentTest, EveryEditPrintsItsLineAndTellsTheListenersWhatChanged)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string printed;
        std::vector<std::string> heard;
    };
    // Two cells of the top row, and two above it outside: not changed, not told.
    const CellRect rect{{2, -1}, {2, 2}};
    const CellClip crateCells = Brush().clip();
    // The first three cases leave their stroke open. The fill after them is still a step of its
    // own: its undo gives back 6 cells, and 4,2 comes back later as a step of 1. A resize reports
    // how far the old cells moved, so a column at the right gives 0,0 and a row at the top 0,1.
    // Undoing that row counts its 7 cells, and undoing the new grid counts the 7 x 4 = 28 it
    // brings back.
    const std::vector<Case> cases = {
        {"a painted cell", [&] { paintCell(document, Brush(), {4, 2}); }, "Platform added at: 4,2\n", {"cells 4,2 1x1: 4,2"}},
        {"the same cell again says so but changes nothing", [&] { paintCell(document, Brush(), {4, 2}); },
            "Platform added at: 4,2\n", {}},
        {"a guarded platform", [&] { paintCell(document, Brush(), {1, 1}); }, "", {}},
        {"a fill of a region, told with its bounds", [&] {
             // The rectangle bounds the search to columns 3 to 5 of rows 0 and 1. All 6 cells
             // there are empty and joined to 4,0, so the region is the whole rectangle.
             const CellRegion region = FloodFill::regionAt(document.level(), {4, 0}, CellRect{{3, 0}, {3, 2}});
             EXPECT_EQ(document.paint(Paint::over(crateCells, BrushKind::Covers::AllButPlatforms, region)).changed, 6u);
         }, "", {"cells 3,0 3x2: 3,0 4,0 5,0 3,1 4,1 5,1"}},
        {"undo of the fill", [&] { document.undo(); }, "Undo: 6 cells\n", {"cells 3,0 3x2: 3,0 4,0 5,0 3,1 4,1 5,1"}},
        {"a rectangle as a step of its own, its line said by its maker", [&] {
             // Of the four cells from 2,-1 to 3,0 two lie above the level, so 2 change, and the
             // listeners hear of a 2 x 1 area at 2,0.
             const Painted painted = document.paint(Paint::over(crateCells, BrushKind::Covers::AllButPlatforms, rect));
             EXPECT_EQ(painted.changed, 2u);
             // Painting an area prints nothing by itself, so the caller says the line.
             document.say("Painted 2 x 1 cells: block (4,4)");
         }, "Painted 2 x 1 cells: block (4,4)\n", {"cells 2,0 2x1: 2,0 3,0"}},
        {"undo of the rectangle", [&] { document.undo(); }, "Undo: 2 cells\n", {"cells 2,0 2x1: 2,0 3,0"}},
        {"undo of the stroke", [&] { document.undo(); }, "Undo: 1 cells\n", {"cells 4,2 1x1: 4,2"}},
        {"nothing more to undo", [&] { document.undo(); }, "", {}},
        {"redo", [&] { document.redo(); }, "Redo: 1 cells\n", {"cells 4,2 1x1: 4,2"}},
        {"a column at the right", [&] { document.resize(1, 0, false); }, "Resized level to 7 x 4\n",
            {"resized 7x4 by 0,0"}},
        {"a row at the top", [&] { document.resize(0, 1, true); }, "Resized level to 7 x 5\n", {"resized 7x5 by 0,1"}},
        {"its undo moves the cells back", [&] { document.undo(); }, "Undo: 7 cells\n", {"resized 7x4 by 0,-1"}},
        {"a refused resize", [&] { document.resize(-7, 0, true); },
            "Cannot resize the level: a level keeps at least 1 x 1 cells\n", {}},
        {"a new grid", [&] { document.newLevel(3, 2); }, "Created new level\n", {"replaced 3x2"}},
        {"its undo", [&] { document.undo(); }, "Undo: 28 cells\n", {"replaced 7x4"}},
    };
    // Empties the stream, so the first case sees its own line alone.
    printed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(printed(), c.printed);
        EXPECT_EQ(recorder.take(), c.heard);
    }
}

TEST_F(LevelDocumentTest, ALoadReplacesTheLevelAndStartsTheHistoryAfresh)
{
    const std::string file = folder.file("level.txt");
    // The first line gives the width and height, the last the two cells, each ended by a colon.
    writeFile(file, "2,1\nInfo\ntiles.png\nEmpty,0,0,f,f:Block,4,4,t,f:\n");
    paintStroke({{0, 0}});
    recorder.take();
    EXPECT_TRUE(document.load(file));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"loaded 2x1"});
    document.save(file, "saved");
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"saved"});
    EXPECT_EQ(document.level().width, 2);
    // The stroke painted before the load can no longer be undone; it belonged to the level that
    // was replaced.
    EXPECT_EQ(document.history().undoableSteps(), 0u);
    printed();
    document.undo();
    EXPECT_EQ(printed(), "");

    // A file that is not there leaves the level, and the reader says so.
    testing::internal::CaptureStdout();
    // The reader's complaint goes to standard output and not to the document's stream, unlike that
    // of a failed save. The level of width 2 read before stays in place.
    EXPECT_FALSE(document.load(folder.file("missing.txt")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file '" + folder.file("missing.txt") + "'\n");
    EXPECT_EQ(document.level().width, 2);
}

TEST_F(LevelDocumentTest, TheSelectionIsNoStepFollowsItsCellsAndGoesWithTheLevel)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        std::optional<CellRect> selection;
        std::vector<std::string> heard;
    };
    // The selection is cut to the level: 5 x 5 cells from 4,2 in a 6 x 4 level leave 2 x 2. It
    // moves only when cells are added or taken at the left or top, and the listeners hear of the
    // resize before the changed selection. Taking columns at the right first narrows it to 1 x 2
    // and then removes it. The history does not keep it, so the undo that returns the column does
    // not return the selection.
    const std::vector<Case> cases = {
        {"selected past the edge: the part inside", [&] { document.select({{4, 2}, {5, 5}}); }, CellRect{{4, 2}, {2, 2}},
            {"selected 4,2 2x2"}},
        {"the same again tells nothing", [&] { document.select({{4, 2}, {2, 2}}); }, CellRect{{4, 2}, {2, 2}}, {}},
        {"a column at the left moves it", [&] { document.resize(1, 0, true); }, CellRect{{5, 2}, {2, 2}},
            {"resized 7x4 by 1,0", "selected 5,2 2x2"}},
        {"a row at the bottom leaves it", [&] { document.resize(0, 1, false); }, CellRect{{5, 2}, {2, 2}},
            {"resized 7x5 by 0,0"}},
        {"undo of that row leaves it too", [&] { document.undo(); }, CellRect{{5, 2}, {2, 2}}, {"resized 7x4 by 0,0"}},
        {"undo of the column moves it back", [&] { document.undo(); }, CellRect{{4, 2}, {2, 2}},
            {"resized 6x4 by -1,0", "selected 4,2 2x2"}},
        {"a paint and its undo leave it", [&] {
             paintStroke({{4, 2}});
             document.undo();
         }, CellRect{{4, 2}, {2, 2}}, {"cells 4,2 1x1: 4,2", "cells 4,2 1x1: 4,2"}},
        {"columns taken at the right cut it", [&] { document.resize(-1, 0, false); }, CellRect{{4, 2}, {1, 2}},
            {"resized 5x4 by 0,0", "selected 4,2 1x2"}},
        {"and take it away", [&] { document.resize(-1, 0, false); }, std::nullopt,
            {"resized 4x4 by 0,0", "selection gone"}},
        {"undo does not bring it back", [&] { document.undo(); }, std::nullopt, {"resized 5x4 by 0,0"}},
        {"a new grid takes it away", [&] {
             document.select({{0, 0}, {2, 2}});
             document.newLevel(3, 3);
         }, std::nullopt, {"selected 0,0 2x2", "replaced 3x3", "selection gone"}},
        {"and so does a level put in place", [&] {
             document.select({{1, 1}, {1, 1}});
             document.replace(Level());
         }, std::nullopt, {"selected 1,1 1x1", "loaded 0x0", "selection gone"}},
        {"nothing is selected in a level of no cells", [&] { document.select({{0, 0}, {3, 3}}); }, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(document.selection(), c.selection);
        EXPECT_EQ(recorder.take(), c.heard);
    }
}

TEST_F(LevelDocumentTest, AListenerThatLeftHearsNothing)
{
    // Both a painted stroke and a new grid follow, so neither kind of note may reach the recorder.
    document.removeListener(recorder);
    paintStroke({{0, 0}});
    document.newLevel(2, 2);
    EXPECT_TRUE(recorder.take().empty());
}

// A brush's block is made once for the many cells it paints: a brush that
// differs in any one of its parts (a picture picked one row lower, say)
// paints its own block at once.
// What the history's bounds take away is said once each: the first step
// that drops the oldest for the bytes, and the Control+Z that finds no
// older step where there were some.
TEST_F(LevelDocumentTest, StepsDroppedAndAnUndoPastTheOldestAreSaidOnce)
{
    // Control+N at 64 x 64 keeps the whole old grid; room for two such steps.
    EditHistory measure;
    Level grid;
    grid.newLevel(64, 64);
    measure.newLevel(grid, 64, 64);
    // Room for two and a half such steps: two full grids and the small 24-cell one fit together,
    // three full grids do not.
    document.limitHistory(2 * measure.storedBytes() + measure.storedBytes() / 2);
    document.newLevel(64, 64);
    printed();

    // Control+Z back to the start with nothing dropped says nothing more.
    document.undo();
    // The step keeps the grid it replaced, the 6 x 4 one from SetUp, hence 24 cells.
    EXPECT_EQ(printed(), "Undo: 24 cells\n");
    document.undo();
    EXPECT_EQ(printed(), "");
    document.redo();
    printed();

    // The first step keeps the small grid it replaced; two more fit beside it.
    for (int step = 0; step < 2; ++step) {
        document.newLevel(64, 64);
        EXPECT_EQ(printed(), "Created new level\n");
    }
    // This third full grid goes over the bound, so the oldest steps are dropped and the line is
    // added. Dropping the small step alone is not enough, as three full grids need more than two
    // and a half; two steps are left.
    document.newLevel(64, 64);
    const std::string limit = std::to_string(document.history().byteLimit() / 1024) + " kB";
    EXPECT_EQ(printed(),
        "Created new level\nUndo: the oldest steps are dropped, to keep the history within " + limit + "\n");
    // This drops another step, but the notice has been given for this history and is not repeated.
    document.newLevel(64, 64);
    EXPECT_EQ(printed(), "Created new level\n") << "said once";

    // These two undo the steps that are left. Their lines are taken unread, and the next undo is
    // the one that finds nothing.
    document.undo();
    document.undo();
    printed();
    const std::string nothingOlder
        = "Nothing more to undo: older steps were dropped (the history keeps 100 steps, within " + limit + ")\n";
    document.undo();
    EXPECT_EQ(printed(), nothingOlder);
    document.undo();
    EXPECT_EQ(printed(), "") << "said once";
    // Back at the oldest again after a redo: said again.
    document.redo();
    // The redo and undo pass through a step that exists, which makes the notice due again at the
    // next undo that finds none.
    document.undo();
    printed();
    document.undo();
    EXPECT_EQ(printed(), nothingOlder);

    // A level read anew starts a history of its own, as bounded, with nothing dropped yet.
    const std::size_t bound = document.history().byteLimit();
    // The bound belongs to the document's setting and outlives the level, while the record of
    // dropped steps does not: the undo below is silent, as in a history that lost nothing.
    document.replace(grid);
    EXPECT_EQ(document.history().byteLimit(), bound);
    document.undo();
    EXPECT_EQ(printed(), "");
    // The level is now 64 x 64 from the start, so each of the four steps keeps a full grid and the
    // third already goes over the bound.
    for (int step = 0; step < 4; ++step)
        document.newLevel(64, 64);
    EXPECT_NE(printed().find("Undo: the oldest steps are dropped"), std::string::npos) << "said again for this history";
}

TEST_F(LevelDocumentTest, ABrushThatDiffersInAnyPartPaintsItsOwnBlockAtOnce)
{
    struct Case {
        const char* what;
        Brush first;
        Brush second;
    };
    const auto brush = [](Brush::Kind kind, int tileX, int tileY) {
        Brush made;
        made.kind = kind;
        made.tileX = tileX;
        made.tileY = tileY;
        return made;
    };
    // In each pair one part differs and the other two are equal. If the row were left out of the
    // comparison, the first case would find picture 4,4 at cell 2,0 where 4,5 is expected.
    const Case cases[] = {
        {"the picture's row", brush(Brush::Kind::Block, 4, 4), brush(Brush::Kind::Block, 4, 5)},
        {"the picture's column", brush(Brush::Kind::Block, 4, 4), brush(Brush::Kind::Block, 5, 4)},
        {"the kind", brush(Brush::Kind::Block, 4, 4), brush(Brush::Kind::Decoration, 4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paintStroke({{0, 0}}, c.first);
        paintStroke({{2, 0}}, c.second);
        // The first cell is checked again after the second stroke, so the second brush must not
        // have changed what the first one painted.
        EXPECT_PRED2(sameBlock, document.level().getBlock(0, 0), c.first.block());
        EXPECT_PRED2(sameBlock, document.level().getBlock(2, 0), c.second.block());
    }
}

} // namespace
