/*
 * Checks what a brush does to a level's cells, what it prints, what the history records and what a
 * save keeps. The tests that paint lay a LevelDocument over a Level and a string stream: paintCell
 * changes the level through the document, and the lines land in the stream. Cells painted before
 * endStroke belong to one stroke, which undo takes back as one step.
 */
#include "editor/Brush.h"

#include "editor/LevelDocument.h"
#include "support/Painting.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const LevelBlock empty("Empty", 0, 0, false, false);
// The same cell that a default brush paints, so it serves as the expected result as well as a cell
// to paint over.
const LevelBlock crate("Block", 4, 4, true, false);
const LevelBlock stone("Stone", 2, 2, true, false);
const LevelBlock plank("Platform", 0, 3, false, true);
const LevelBlock flower("Decoration", 4, 1, false, false);

// With the picture left out, the default tile is used, so a Block brush made this way paints the
// crate.
Brush brushOf(Brush::Kind kind, int tileX = Brush::defaultTileX, int tileY = Brush::defaultTileY)
{
    Brush brush;
    brush.kind = kind;
    brush.tileX = tileX;
    brush.tileY = tileY;
    return brush;
}

TEST(Brush, EachBrushOnEachKindOfCell)
{
    struct Case {
        const char* what;
        Brush brush;
        LevelBlock before;
        LevelBlock after;
        // The printed line without its newline; empty means that nothing may be printed.
        std::string line;
    };
    const Brush solid = brushOf(Brush::Kind::Block);
    const Brush bricks = brushOf(Brush::Kind::Block, 0, 2);
    const Brush oneWay = brushOf(Brush::Kind::Platform, 1, 3);
    const Brush decoration = brushOf(Brush::Kind::Decoration, 3, 2);
    const Brush eraser = brushOf(Brush::Kind::Eraser, 1, 3); // its picture plays no part
    const std::string added = "Platform added at: 3,1";
    const std::string oneWayAdded = "One-way platform added at: 3,1";
    const std::string decorationAdded = "Decoration added at: 3,1";
    const std::string erased = "Erased at: 3,1";
    // A painted cell takes its picture from the brush and its name and flags from the kind:
    // Platform with picture 1,3 gives a cell that is not solid but one-way.
    const LevelBlock brickBlock("Block", 0, 2, true, false);
    const LevelBlock oneWayBlock("Platform", 1, 3, false, true);
    const LevelBlock decorationBlock("Decoration", 3, 2, false, false);
    const std::vector<Case> cases = {
        {"default on empty", solid, empty, crate, added},
        {"default on a block paints it again", solid, crate, crate, added},
        {"default on another solid block", solid, stone, crate, added},
        {"default keeps a Platform", solid, plank, plank, ""},
        {"default on a decoration", solid, flower, crate, added},
        {"block with a picture on empty", bricks, empty, brickBlock, added},
        {"block with a picture on a block", bricks, crate, brickBlock, added},
        {"block with a picture keeps a Platform", bricks, plank, plank, ""},
        {"block with a picture on a decoration", bricks, flower, brickBlock, added},
        {"platform on empty", oneWay, empty, oneWayBlock, oneWayAdded},
        {"platform on a block", oneWay, crate, oneWayBlock, oneWayAdded},
        {"platform keeps a Platform, even of another picture", oneWay, plank, plank, ""},
        {"platform on a decoration", oneWay, flower, oneWayBlock, oneWayAdded},
        {"decoration on empty", decoration, empty, decorationBlock, decorationAdded},
        {"decoration on a block", decoration, crate, decorationBlock, decorationAdded},
        {"decoration keeps a Platform", decoration, plank, plank, ""},
        {"decoration on a decoration", decoration, flower, decorationBlock, decorationAdded},
        {"eraser on empty says nothing", eraser, empty, empty, ""},
        {"eraser on a block", eraser, crate, empty, erased},
        {"eraser clears a Platform", eraser, plank, empty, erased},
        {"eraser clears a decoration", eraser, flower, empty, erased},
        {"eraser clears an Empty with a picture", eraser, LevelBlock("Empty", 1, 0, false, false), empty, erased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        level.newLevel(5, 3);
        // Set on the level before the document exists, so the starting cell is no step of the
        // history.
        level.setBlock(3, 1, c.before);
        std::ostringstream out;
        LevelDocument document(level, out);

        paintCell(document, c.brush, {3, 1});
        // Read before the stroke ends: the line comes with the painted cell, not with the end of
        // the stroke.
        EXPECT_EQ(out.str(), c.line.empty() ? "" : c.line + "\n");
        document.endStroke();

        EXPECT_TRUE(sameBlock(level.getBlock(3, 1), c.after));
        // A change is one step of the history, and undoing it gives the cell back.
        const bool changed = !sameBlock(c.before, c.after);
        // Printing and recording differ: the crate painted over a crate prints its line but leaves
        // 0 steps, since the cell is the same as before.
        ASSERT_EQ(document.history().undoableSteps(), changed ? 1u : 0u);
        if (changed) {
            document.undo();
            EXPECT_TRUE(sameBlock(level.getBlock(3, 1), c.before));
        }
    }
}

TEST(Brush, AStrokeOfAnyBrushIsOneStep)
{
    Level level;
    level.newLevel(6, 2);
    // The plank lies in the way of the stroke. A decoration keeps a Platform, so 5 of the 6 cells
    // change.
    level.setBlock(4, 0, plank);
    std::ostringstream out;
    LevelDocument document(level, out);
    for (int x = 0; x < 6; ++x)
        paintCell(document, brushOf(Brush::Kind::Decoration, 3, 2), {x, 0});
    document.endStroke();
    EXPECT_EQ(document.history().undoableSteps(), 1u);
    // Drops the lines of the painting, so that only the undo's own line is compared.
    out.str("");
    document.undo();
    EXPECT_EQ(out.str(), "Undo: 5 cells\n"); // the plank was never painted over
}

TEST(Brush, TheDefaultIsTheSolidCrateAndKeysOneToFourChooseTheKind)
{
    EXPECT_TRUE(Brush().isDefault());
    EXPECT_TRUE(sameBlock(Brush().block(), crate));
    EXPECT_FALSE(brushOf(Brush::Kind::Block, 4, 3).isDefault());
    // The picture is the default one here, so it is the kind alone that makes this brush not the
    // default.
    EXPECT_FALSE(brushOf(Brush::Kind::Eraser).isDefault());

    struct Case {
        sf::Keyboard::Key key;
        std::optional<Brush::Kind> kind;
    };
    for (const Case& c : std::vector<Case>{{sf::Keyboard::Num1, Brush::Kind::Block},
             {sf::Keyboard::Num2, Brush::Kind::Platform}, {sf::Keyboard::Num3, Brush::Kind::Decoration},
             {sf::Keyboard::Num4, Brush::Kind::Eraser}, {sf::Keyboard::Numpad2, Brush::Kind::Platform},
             {sf::Keyboard::Num5, Brush::Kind::Goal}, {sf::Keyboard::Num6, Brush::Kind::Start},
             {sf::Keyboard::Num7, BrushKind::named("spikes")}, {sf::Keyboard::Num8, BrushKind::named("gem")},
             {sf::Keyboard::Numpad9, BrushKind::named("checkpoint")}, {sf::Keyboard::Num0, BrushKind::named("walker")},
             {sf::Keyboard::Hyphen, BrushKind::named("spring")}, {sf::Keyboard::Equal, std::nullopt},
             {sf::Keyboard::B, std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(Brush::kindForKey(c.key), c.kind);
    }
}

TEST(Brush, WhatEachBrushPaintsIsSavedAndReadBackExactly)
{
    Level level;
    level.newLevel(4, 1);
    level.tilesetFileName = "tiles.png";
    std::ostringstream out;
    LevelDocument document(level, out);
    paintCell(document, brushOf(Brush::Kind::Block, 0, 2), {0, 0});
    paintCell(document, brushOf(Brush::Kind::Platform, 1, 3), {1, 0});
    paintCell(document, brushOf(Brush::Kind::Decoration, 4, 1), {2, 0});
    paintCell(document, brushOf(Brush::Kind::Eraser), {3, 0});

    std::stringstream file;
    level.write(file);
    // Taking the text does not move the stream's read position, so the level is still read from
    // the start below.
    const std::string text = file.str();
    // A cell is saved as name, picture column, picture row, solid and one-way, and ends with a
    // colon: the platform with picture 1,3 becomes "Platform,1,3,f,t:".
    EXPECT_NE(text.find("Block,0,2,t,f:Platform,1,3,f,t:Decoration,4,1,f,f:Empty,0,0,f,f:\n"), std::string::npos)
        << text;

    Level loaded;
    ASSERT_TRUE(loaded.read(file, "Test.txt"));
    ASSERT_EQ(loaded.width, 4);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(sameBlock(loaded.getBlock(x, 0), level.getBlock(x, 0)));
    }
    std::stringstream again;
    loaded.write(again);
    // Writing the loaded level again must give the same text, which also covers what the file
    // holds besides the cells.
    EXPECT_EQ(again.str(), text);
}

} // namespace
