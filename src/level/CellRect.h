#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>

// A rectangle of cells of the level grid: `size` cells across and down from
// the cell `origin`. What an edit touched, what a tool would change, what a
// selection holds.
struct CellRect {
    sf::Vector2i origin;
    sf::Vector2i size;

    // The rectangle with these two cells at opposite corners, both inside it.
    static CellRect spanning(sf::Vector2i a, sf::Vector2i b);

    bool empty() const { return size.x <= 0 || size.y <= 0; }
    // The cells it holds: what decides whether a change of them runs beside the game.
    std::size_t count() const
    {
        return empty() ? 0 : static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    }
    bool contains(sf::Vector2i cell) const
    {
        return cell.x >= origin.x && cell.y >= origin.y && cell.x - origin.x < size.x && cell.y - origin.y < size.y;
    }
    // The part of it inside a grid of width x height cells.
    CellRect clippedTo(int width, int height) const;
    // Grows to hold the cell too. Inline: edits call it for every cell they touch.
    void include(sf::Vector2i cell)
    {
        if (empty()) {
            origin = cell;
            size = {1, 1};
            return;
        }
        const sf::Vector2i last = end() - sf::Vector2i(1, 1);
        const sf::Vector2i low(cell.x < origin.x ? cell.x : origin.x, cell.y < origin.y ? cell.y : origin.y);
        const sf::Vector2i high(cell.x > last.x ? cell.x : last.x, cell.y > last.y ? cell.y : last.y);
        origin = low;
        size = high - low + sf::Vector2i(1, 1);
    }
    // Past the last cell along each axis.
    sf::Vector2i end() const { return origin + size; }

    bool operator==(const CellRect& other) const { return origin == other.origin && size == other.size; }
    bool operator!=(const CellRect& other) const { return !(*this == other); }
};
