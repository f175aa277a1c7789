/*
 * Marks cells in a fixed rectangle, counting each one only the first time it is added.
 */
#include "editor/CellRegion.h"

// The marks are sized from the member, not the parameter, so within must stay declared before
// marks.
CellRegion::CellRegion(const CellRect& within)
    : within(within.empty() ? CellRect{} : within),
      marks(this->within.empty() ? 0
                                 : static_cast<std::size_t>(this->within.size.x) * static_cast<std::size_t>(this->within.size.y))
{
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
