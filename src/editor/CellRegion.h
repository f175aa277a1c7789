#pragma once

#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

// A set of cells inside a rectangle of the grid, one mark a cell: the cells
// a fill reaches, for painting them and for drawing their outline.
class CellRegion {
public:
    CellRegion() = default;
    explicit CellRegion(const CellRect& within);
    CellRegion(const CellRegion& other);
    CellRegion& operator=(const CellRegion& other);
    CellRegion(CellRegion&&) noexcept = default;
    CellRegion& operator=(CellRegion&&) noexcept = default;

    const CellRect& area() const { return within; }
    bool contains(sf::Vector2i cell) const { return within.contains(cell) && marks[slot(cell)] != 0; }
    // A cell inside the area; false when it was there already.
    bool add(sf::Vector2i cell);
    std::size_t count() const { return cells; }
    bool empty() const { return cells == 0; }

    // The region's first cell, row by row; nothing when it is empty.
    std::optional<sf::Vector2i> first() const;

    // Every cell of the region, row by row.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (int y = 0; y < within.size.y; ++y)
            for (int x = 0; x < within.size.x; ++x)
                if (marks[static_cast<std::size_t>(y) * static_cast<std::size_t>(within.size.x) + static_cast<std::size_t>(x)])
                    visit(within.origin + sf::Vector2i(x, y));
    }

private:
    std::size_t slot(sf::Vector2i cell) const
    {
        return static_cast<std::size_t>(cell.y - within.origin.y) * static_cast<std::size_t>(within.size.x)
            + static_cast<std::size_t>(cell.x - within.origin.x);
    }

    std::size_t slots() const
    {
        return within.count();
    }

    // Made zero by the system page by page as they are first touched: a fill
    // of a large level looked at only as far as it reaches costs those pages.
    struct Free {
        void operator()(std::uint8_t* marks) const { std::free(marks); }
    };
    CellRect within;
    std::unique_ptr<std::uint8_t[], Free> marks;
    std::size_t cells = 0;
};
