#pragma once

#include "editor/Brush.h"
#include "editor/LevelDocument.h"
#include "editor/ToolPreview.h"
#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <vector>

// What a tool is given while the mouse drives it: the level to change and
// the buttons' brushes and state at this update.
struct ToolContext {
    LevelDocument& document;
    const Brush& brush;     // the left button's; the right one always clears
    const CellClip& brushCells; // what it puts down, made once for the update's many cells
    bool left = false;      // held at this update
    bool right = false;
};

// One of the editor's tools. A stroke (from the first button going down to
// the last coming up) belongs to one tool, which hears of it as a press at
// a cell, the cursor entering other cells (with every cell of the straight
// line from the one before, so that a quick drag leaves no holes), every
// update while a button is held, and the release. Cells are the level's,
// and may lie outside it.
class Tool {
public:
    virtual ~Tool() = default;

    virtual void press(ToolContext& context, sf::Vector2i cell) = 0;
    // `path` runs from the cell after the last one to `path.back()`, the cursor's.
    virtual void enter(ToolContext& context, const std::vector<sf::Vector2i>& path) = 0;
    virtual void hold(ToolContext& context, sf::Vector2i cell) = 0;
    virtual void release(ToolContext& context) = 0;

    // What the left button would change with the cursor over `cursor`, or
    // what the stroke going on will change; `visible` is the part of the
    // level the window shows, all a preview needs to look at.
    virtual ToolPreview preview(
        const LevelDocument& document, const Brush& brush, sf::Vector2i cursor, const CellRect& visible) const = 0;
};
