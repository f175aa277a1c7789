#pragma once

#include "editor/CellRegion.h"
#include "level/CellRect.h"
#include "level/Level.h"

#include <SFML/System/Vector2.hpp>

// The cells a fill from one cell reaches: those holding a block equal to
// the first one in every field, joined to it side by side (not across
// corners), inside the level and inside a limit (a preview looks only at
// what the window shows).
class FloodFill {
public:
    // Empty when the cell lies outside the level or the limit.
    static CellRegion regionAt(const Level& level, sf::Vector2i start, const CellRect& limit);
    static CellRegion regionAt(const Level& level, sf::Vector2i start);
};
