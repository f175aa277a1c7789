#pragma once

#include "editor/CellRegion.h"
#include "level/CellRect.h"
#include "level/Level.h"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <limits>
#include <optional>

// The cells a fill from one cell reaches: those holding a block equal to
// the first one in every field, joined to it side by side (not across
// corners), inside the level and inside a limit (a preview looks only at
// what the window shows).
class FloodFill {
public:
    // Empty when the cell lies outside the level or the limit.
    static CellRegion regionAt(const Level& level, sf::Vector2i start, const CellRect& limit);
    static CellRegion regionAt(const Level& level, sf::Vector2i start);
    // The same, given up once it has more than `most` cells: nothing then.
    static std::optional<CellRegion> regionAt(const Level& level, sf::Vector2i start, std::size_t most);

private:
    static std::optional<CellRegion> flood(const Level& level, sf::Vector2i start, const CellRect& limit, std::size_t most);
};
