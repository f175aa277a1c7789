#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <gtest/gtest.h>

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
