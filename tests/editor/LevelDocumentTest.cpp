#include "editor/LevelDocument.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

const LevelBlock crate("Block", 4, 4, true, false);

// Writes down what the document tells its listeners, one line a call.
class Recorder : public LevelListener {
public:
    void cellsChanged(const CellRect& bounds, const ChangedCells& cells) override
    {
        std::string line = "cells " + rect(bounds) + ":";
        cells([&line](sf::Vector2i cell) { line += " " + std::to_string(cell.x) + "," + std::to_string(cell.y); });
        heard.push_back(line);
    }
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override
    {
        heard.push_back("resized " + std::to_string(size.x) + "x" + std::to_string(size.y) + " by "
            + std::to_string(shift.x) + "," + std::to_string(shift.y));
    }
    void levelReplaced(sf::Vector2i size) override
    {
        heard.push_back("replaced " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    void levelLoaded(sf::Vector2i size) override
    {
        heard.push_back("loaded " + std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    void levelSaved() override { heard.push_back("saved"); }

    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(heard);
        return taken;
    }

private:
    static std::string rect(const CellRect& r)
    {
        return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " + std::to_string(r.size.x) + "x"
            + std::to_string(r.size.y);
    }
    std::vector<std::string> heard;
};

class LevelDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Level level;
        level.newLevel(6, 4);
        level.setBlock(1, 1, LevelBlock("Platform", 1, 2, false, true));
        document.replace(level);
        document.addListener(recorder);
    }

    std::string printed()
    {
        const std::string text = out.str();
        out.str("");
        return text;
    }

    void paintStroke(const std::vector<sf::Vector2i>& cells, const Brush& brush = Brush())
    {
        for (const sf::Vector2i& cell : cells)
            document.paint(brush, cell);
        document.endStroke();
    }

    std::ostringstream out;
    LevelDocument document{out};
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
    const std::vector<Step> steps = {
        {"a stroke still held", [&] { document.paint(Brush(), {0, 0}); }, true},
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
             document.paint(Brush(), {3, 3});
             Brush eraser;
             eraser.kind = Brush::Kind::Eraser;
             document.paint(eraser, {3, 3});
             document.endStroke();
         }, false},
        {"another edit after an undo leaves the saved state behind", [&] {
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

TEST_F(LevelDocumentTest, ASaveThatFailsLeavesTheLevelModified)
{
    paintStroke({{0, 0}});
    printed();
    // The level's writer prints its own line, to the standard output.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.save(folder.file("no/such/folder/level.txt"), "saved"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Could not save file to '" + folder.file("no/such/folder/level.txt") + "'\n");
    EXPECT_EQ(printed(), "");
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
    ChangeSet rect;
    rect.set(2, 0, crate);
    rect.set(3, 0, crate);
    rect.set(9, 9, crate); // outside: not changed, not told
    const std::vector<Case> cases = {
        {"a painted cell", [&] { document.paint(Brush(), {4, 2}); }, "Platform added at: 4,2\n", {"cells 4,2 1x1: 4,2"}},
        {"the same cell again says so but changes nothing", [&] { document.paint(Brush(), {4, 2}); },
            "Platform added at: 4,2\n", {}},
        {"a guarded platform", [&] { document.paint(Brush(), {1, 1}); }, "", {}},
        {"a change set", [&] { document.apply(rect, "Painted 2 x 1 cells: block (4,4)"); },
            "Painted 2 x 1 cells: block (4,4)\n", {"cells 2,0 2x1: 2,0 3,0"}},
        {"undo of the change set", [&] { document.undo(); }, "Undo: 2 cells\n", {"cells 2,0 2x1: 2,0 3,0"}},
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
    writeFile(file, "2,1\nInfo\ntiles.png\nEmpty,0,0,f,f:Block,4,4,t,f:\n");
    paintStroke({{0, 0}});
    recorder.take();
    EXPECT_TRUE(document.load(file));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"loaded 2x1"});
    document.save(file, "saved");
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"saved"});
    EXPECT_EQ(document.level().width, 2);
    EXPECT_EQ(document.history().undoableSteps(), 0u);
    printed();
    document.undo();
    EXPECT_EQ(printed(), "");

    // A file that is not there leaves the level, and the reader says so.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.load(folder.file("missing.txt")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file '" + folder.file("missing.txt") + "'\n");
    EXPECT_EQ(document.level().width, 2);
}

TEST_F(LevelDocumentTest, AListenerThatLeftHearsNothing)
{
    document.removeListener(recorder);
    paintStroke({{0, 0}});
    document.newLevel(2, 2);
    EXPECT_TRUE(recorder.take().empty());
}

// The document makes the block of a brush once and keeps it while the
// brush stays the same: a brush that differs in any one of its parts (a
// picture picked one row lower, say) paints its own block at once.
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
    const Case cases[] = {
        {"the picture's row", brush(Brush::Kind::Block, 4, 4), brush(Brush::Kind::Block, 4, 5)},
        {"the picture's column", brush(Brush::Kind::Block, 4, 4), brush(Brush::Kind::Block, 5, 4)},
        {"the kind", brush(Brush::Kind::Block, 4, 4), brush(Brush::Kind::Decoration, 4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paintStroke({{0, 0}}, c.first);
        paintStroke({{2, 0}}, c.second);
        EXPECT_PRED2(sameBlock, document.level().getBlock(0, 0), c.first.block());
        EXPECT_PRED2(sameBlock, document.level().getBlock(2, 0), c.second.block());
    }
}

} // namespace
