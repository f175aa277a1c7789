#pragma once

#include "editor/CellRegion.h"
#include "level/CellRect.h"

#include <variant>

// What the left button would change if it went down now (or what a drag in
// progress will change when it ends): a rectangle of cells, a region, or
// nothing. Drawn as an outline above the level.
struct ToolPreview {
    std::variant<std::monostate, CellRect, CellRegion> shape;

    bool empty() const { return std::holds_alternative<std::monostate>(shape); }
    static ToolPreview rect(const CellRect& cells)
    {
        return cells.empty() ? ToolPreview{} : ToolPreview{cells};
    }
    static ToolPreview region(CellRegion cells)
    {
        return cells.empty() ? ToolPreview{} : ToolPreview{std::move(cells)};
    }
};
