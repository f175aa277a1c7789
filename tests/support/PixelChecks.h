#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Context.hpp>

#include "level/LevelBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A test tileset whose tiles are each one flat colour, and checks of drawn
// pixels against it, for the display tests of the game's pictures.

constexpr int flatTilesAcross = 5; // the flat tileset holds tiles (0..4, 0..4)

// The colour of tile (tileX, tileY) of the flat tileset: a pixel tells which tile, if any, was drawn there.
sf::Color tileColor(int tileX, int tileY);
sf::Image makeTileset();
// The text of a 20 x 15 level file on tiles.png: all "Empty" but one crate.
std::string oneCrateLevel(const std::string& infoLine, int crateX, int crateY);

::testing::AssertionResult pixelIs(const sf::Image& image, unsigned x, unsigned y, sf::Color expected);
// The cell's first pixel, its last pixel and its centre all show `expected`.
::testing::AssertionResult cellIs(const sf::Image& image, int cellX, int cellY, sf::Color expected);

// What the window shows now.
sf::Image windowContents(sf::RenderWindow& window);

// Whether an X display is there for the test's windows and textures.
bool haveDisplay();

// A 6 x 6 tileset whose neighbouring pixels differ, and whose tiles differ,
// so a tile drawn a pixel off, mirrored or from the wrong tileset cell
// changes the picture.
sf::Image patternedTileset();
// About a third of the cells blank (tileset cell (0, 0)); the rest spread
// over the patterned tileset, column 0 and row 0 of it included.
LevelBlock scatteredBlock(int x, int y);

// Every pixel of two pictures of the same size the same; otherwise how many
// differ and where the first one is.
::testing::AssertionResult samePixels(const sf::Image& a, const sf::Image& b);

// A fixture for tests that draw: skipped without a display, and holding one
// context for the whole suite. SFML closes the display with the last GL
// object and opens it anew with the next; after a few dozen such rounds in
// one process the X server refuses it.
class DisplayFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

private:
    static std::unique_ptr<sf::Context> keepDisplayOpen;
};
