#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>

class Level;

// Reading the game's picture from a capture of its window: where a colour
// is (the player's box), whether an area is one colour (the sky), whether a
// cell shows a tileset picture, and where the tile that slides along the top
// edge is. Exact by design: the game clears to one colour and draws its
// pictures unscaled at whole pixels, so nothing blends.
namespace ScreenReading {

// The tile that slides along the top edge: tileset cell (2, 0), moved one
// pixel to the right per update, its left edge wrapping from 607 back to 0.
inline constexpr int slidingTileX = 2;
inline constexpr int slidingTileY = 0;
inline constexpr int slidingTileCycle = 608;

// Alpha aside: a capture is opaque.
bool sameColour(sf::Color a, sf::Color b);

// The window area of the cell (cellX, cellY), as the game draws it.
sf::IntRect cellArea(int cellX, int cellY);

// The smallest rectangle holding every pixel of `colour`; none without one.
std::optional<sf::IntRect> boxOfColour(const sf::Image& shot, sf::Color colour);

bool allOfColour(const sf::Image& shot, const sf::IntRect& area, sf::Color colour);

// The tileset picture (tileX, tileY), one cell of the tileset.
sf::Image tilePicture(const sf::Image& tileset, int tileX, int tileY);

// Opaque pixels of `picture` that the capture does not show at `topLeft`
// (pixels outside the capture count as different). Transparent ones show
// what is behind them, so they are not compared.
int pictureMismatches(const sf::Image& shot, sf::Vector2i topLeft, const sf::Image& picture);
// The same for the tileset picture (tileX, tileY) in the cell (cellX, cellY).
int tileMismatches(const sf::Image& shot, const sf::Image& tileset, int cellX, int cellY, int tileX, int tileY);
// Every picture of a level that fits the window drawn in its cell from
// `tileset`, but for the top row (the sliding tile crosses it) and the
// column `playerColumn`, where the player falls at the start.
bool showsTheLevel(const sf::Image& shot, const Level& level, const sf::Image& tileset, int playerColumn);

// The left edge of the sliding tile in a capture whose top rows are the
// window's: the place along its cycle where `picture` shows with the fewest
// mismatches, at most `allowedMismatches` of them; none when it is nowhere.
std::optional<int> slidingTileLeft(const sf::Image& shot, const sf::Image& picture, int allowedMismatches = 0);

// How far the picture in `band` of `to` lies to the left of where `from`
// shows it: the one shift s in [minShift, maxShift] for which every pixel
// (x, y) of the band in `to` is the pixel (x + s, y) of `from`. Only pixels
// whose counterpart lies inside `from` are compared, and a shift that leaves
// fewer than a quarter of the band's columns to compare does not count. None
// when no shift fits, or more than one does (a band of one colour). `from`
// may be a capture taken earlier or a picture of the whole level.
std::optional<int> horizontalShift(
    const sf::Image& from, const sf::Image& to, const sf::IntRect& band, int minShift, int maxShift);

// Updates between two sightings of the sliding tile, modulo its cycle.
int slidingTileSteps(int fromLeft, int toLeft);

}
