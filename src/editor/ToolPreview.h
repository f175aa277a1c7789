#pragma once

#include "editor/CellClip.h"
#include "editor/CellRegion.h"
#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <variant>

// Cells shown where they would go: a stamp under the cursor, a selection
// being moved. Drawn translucent, with an outline round them.
struct ClipPreview {
    sf::Vector2i at; // where the clip's top-left cell goes
    std::shared_ptr<const CellClip> clip;

    CellRect area() const { return CellRect{at, clip ? clip->size() : sf::Vector2i()}; }
};

// What the left button would change if it went down now (or what a drag in
// progress will change when it ends): a rectangle of cells, a region, cells
// put down, or nothing. Drawn as an outline above the level.
struct ToolPreview {
    std::variant<std::monostate, CellRect, CellRegion, ClipPreview> shape;

    bool empty() const { return std::holds_alternative<std::monostate>(shape); }
    static ToolPreview rect(const CellRect& cells)
    {
        return cells.empty() ? ToolPreview{} : ToolPreview{cells};
    }
    static ToolPreview region(CellRegion cells)
    {
        return cells.empty() ? ToolPreview{} : ToolPreview{std::move(cells)};
    }
    static ToolPreview clip(sf::Vector2i at, std::shared_ptr<const CellClip> cells)
    {
        return !cells || cells->empty() ? ToolPreview{} : ToolPreview{ClipPreview{at, std::move(cells)}};
    }
};
