/*
 * Keeps a set of grid cells as one byte per cell of a rectangle, with a running count beside the
 * bytes.
 */
#include "editor/CellRegion.h"

#include <algorithm>
#include <new>

namespace {
std::uint8_t* zeroed(std::size_t count)
{
    if (count == 0)
        return nullptr;
    auto* marks = static_cast<std::uint8_t*>(std::calloc(count, 1));
    if (!marks)
        throw std::bad_alloc();
    return marks;
}
}

// The rectangle must be set before the marks, because slots() reads it; the members' declared
// order ensures that.
CellRegion::CellRegion(const CellRect& within) : within(within.empty() ? CellRect{} : within), marks(zeroed(slots()))
{
}

CellRegion::CellRegion(const CellRegion& other) : within(other.within), marks(zeroed(other.slots())), cells(other.cells)
{
    if (marks)
        std::copy(other.marks.get(), other.marks.get() + slots(), marks.get());
}

CellRegion& CellRegion::operator=(const CellRegion& other)
{
    if (this != &other)
        *this = CellRegion(other);
    return *this;
}

bool CellRegion::add(sf::Vector2i cell)
{
    if (!within.contains(cell))
        return false;
    std::uint8_t& mark = marks[slot(cell)];
    if (mark)
        return false;
    // Mark and count change together, so a cell added twice counts once.
    mark = 1;
    ++cells;
    return true;
}

std::optional<sf::Vector2i> CellRegion::first() const
{
    if (cells == 0)
        return std::nullopt;
    // The count above guarantees a hit and a width above zero. With width 5, slot 7 is offset 2,1.
    const std::size_t at = static_cast<std::size_t>(std::find(marks.get(), marks.get() + slots(), 1) - marks.get());
    const auto width = static_cast<std::size_t>(within.size.x);
    return within.origin + sf::Vector2i(static_cast<int>(at % width), static_cast<int>(at / width));
}
