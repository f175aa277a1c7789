#include "editor/CellRegion.h"

CellRegion::CellRegion(const CellRect& within)
    : within(within.empty() ? CellRect{} : within),
      marks(this->within.empty() ? 0
                                 : static_cast<std::size_t>(this->within.size.x) * static_cast<std::size_t>(this->within.size.y))
{
}

std::size_t CellRegion::slot(sf::Vector2i cell) const
{
    return static_cast<std::size_t>(cell.y - within.origin.y) * static_cast<std::size_t>(within.size.x)
        + static_cast<std::size_t>(cell.x - within.origin.x);
}

bool CellRegion::contains(sf::Vector2i cell) const
{
    return within.contains(cell) && marks[slot(cell)] != 0;
}

bool CellRegion::add(sf::Vector2i cell)
{
    if (!within.contains(cell))
        return false;
    std::uint8_t& mark = marks[slot(cell)];
    if (mark)
        return false;
    mark = 1;
    ++cells;
    return true;
}
