/*
 * Holds the table of brush kinds to three promises: a key chooses exactly one kind, picking a cell
 * yields the kind that would paint it, and the right button's brush clears solid and one-way cells
 * only. The keys are checked by walking the table itself, so a new row with a key has to fit the
 * expected top row as well.
 */
#include "editor/Brush.h"
#include "editor/BrushKind.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(BrushKind, EveryKindAKeyChoosesHasItsOwnKeysAndTheTopRowInOrder)
{
    // Main and keypad keys share one set, so a key used twice fails within a row as well as
    // between rows.
    std::set<sf::Keyboard::Key> keys;
    // The top row from 1 to 0, then the key right of it.
    const std::string topRow = "1234567890-";
    std::size_t number = 0;
    for (const BrushKind& kind : BrushKind::all()) {
        if (kind.key == sf::Keyboard::Unknown)
            continue;
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(keys.insert(kind.key).second);
        EXPECT_TRUE(keys.insert(kind.keypadKey).second);
        EXPECT_EQ(BrushKind::forKey(kind.key), kind.id);
        EXPECT_EQ(BrushKind::forKey(kind.keypadKey), kind.id);
        // The eleven labels allow eleven rows with a key; a twelfth stops here, before its label
        // is looked up.
        ASSERT_LT(number, topRow.size());
        EXPECT_EQ(std::string(kind.keyLabel), topRow.substr(number++, 1));
        // Compares addresses: the lookup must return the table's own row, not an equal copy.
        EXPECT_EQ(&BrushKind::of(kind.id), &kind);
    }
    EXPECT_EQ(BrushKind::forKey(sf::Keyboard::Unknown), std::nullopt);
    EXPECT_EQ(number, topRow.size());
    EXPECT_EQ(BrushKind::forKey(sf::Keyboard::Equal), std::nullopt);
}

TEST(BrushKind, PickingACellGivesTheBrushThatPaintsItsKind)
{
    struct Case {
        const char* what;
        LevelBlock cell;
        Brush::Kind kind;
        int tileX;
        int tileY;
    };
    // The brush held before picks a cell: its picture stays where the picked kind has none.
    const std::vector<Case> cases = {
        {"the crate", LevelBlock("Block", 4, 4, true, false), Brush::Kind::Block, 4, 4},
        {"a solid stone of another name", LevelBlock("Stone", 3, 0, true, false), Brush::Kind::Block, 3, 0},
        {"a solid one-way cell is solid first", LevelBlock("Ledge", 1, 2, true, true), Brush::Kind::Block, 1, 2},
        {"a plank", LevelBlock("Platform", 0, 3, false, true), Brush::Kind::Platform, 0, 3},
        {"a one-way cell of another name", LevelBlock("Bridge", 2, 3, false, true), Brush::Kind::Platform, 2, 3},
        {"a flower", LevelBlock("Decoration", 4, 1, false, false), Brush::Kind::Decoration, 4, 1},
        {"a picture of neither flag and another name", LevelBlock("Cloud", 0, 5, false, false),
            Brush::Kind::Decoration, 0, 5},
        {"an empty cell", LevelBlock(), Brush::Kind::Eraser, 2, 1},
        {"an invisible wall is a block", LevelBlock("Wall", 0, 0, true, false), Brush::Kind::Block, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Brush brush;
        // No picked cell has the picture 2,1, so finding it afterwards proves that the pick kept
        // the old one, as the eraser does.
        brush.tileX = 2;
        brush.tileY = 1;
        brush.pickFrom(c.cell);
        EXPECT_EQ(brush.kind, c.kind);
        EXPECT_EQ(brush.tileX, c.tileX);
        EXPECT_EQ(brush.tileY, c.tileY);
    }
}

TEST(BrushKind, TheRightButtonClearsOnlyWhatStopsThePlayer)
{
    const Brush clear = Brush::rightButton();
    // A value is the cell to put there; nullopt means the cell is left alone.
    EXPECT_TRUE(sameBlock(*clear.over(LevelBlock("Stone", 3, 0, true, false)), LevelBlock()));
    EXPECT_TRUE(sameBlock(*clear.over(LevelBlock("Platform", 0, 3, false, true)), LevelBlock()));
    EXPECT_EQ(clear.over(LevelBlock("Decoration", 4, 1, false, false)), std::nullopt);
    EXPECT_EQ(clear.over(LevelBlock()), std::nullopt);
    // No key chooses it and it never shows as the brush.
    EXPECT_EQ(clear.kindRow().key, sf::Keyboard::Unknown);
}

} // namespace
