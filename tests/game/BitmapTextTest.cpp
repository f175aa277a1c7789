/*
 * Pins down how text is laid out from the font picture: which 6 x 8 cell a character takes, how
 * large a line is, and what a failed load leaves.
 */
#include "game/BitmapText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BitmapText, EachCharacterHasItsCellInRowsOfSixteen)
{
    struct Case {
        char c;
        sf::IntRect cell;
    };
    // A cell's index is the character minus the space, 32: 'A' is 33, so column 33 % 16 = 1 and
    // row 33 / 16 = 2 give (6, 16).
    for (const Case& c : std::vector<Case>{
             {' ', {0, 0, 6, 8}},
             {'/', {90, 0, 6, 8}},
             {'0', {0, 8, 6, 8}},
             {'A', {6, 16, 6, 8}},
             {'z', {60, 40, 6, 8}},
             {'~', {84, 40, 6, 8}},
             // What the font lacks shows as '?'.
             {'?', {90, 8, 6, 8}},
             {'\n', {90, 8, 6, 8}},
             {'\x7f', {90, 8, 6, 8}},
             {static_cast<char>(0xe9), {90, 8, 6, 8}},
         }) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(BitmapText::glyphRect(c.c), c.cell);
    }
}

TEST(BitmapText, ALineIsSixPixelsACharacterAtScaleOne)
{
    EXPECT_EQ(BitmapText::size("", 1), sf::Vector2i(0, 8));
    EXPECT_EQ(BitmapText::size("zoom 1/2", 1), sf::Vector2i(48, 8));
    EXPECT_EQ(BitmapText::size("zoom 1/2", 2), sf::Vector2i(96, 16));
}

TEST(BitmapText, AMissingFontFileLoadsNothingAndDrawsNothing)
{
    BitmapText font;
    EXPECT_FALSE(font.load("no such font.png"));
    EXPECT_FALSE(font.loaded());
}

} // namespace
