#pragma once

#include "editor/Brush.h"
#include "editor/FillTool.h"
#include "editor/LevelDocument.h"
#include "editor/RectangleTool.h"
#include "editor/StrokeTool.h"
#include "editor/Tool.h"
#include "editor/ToolPreview.h"
#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <optional>

// The editor's tools and the stroke the mouse is drawing with one of them.
// Each update of a stroke becomes the tool's press, enter (with the line of
// cells from the cell before) and hold; the buttons coming up its release.
// The left button's tool is the brush unless a key chose another; Shift at
// the press drags a rectangle, with either button.
class EditorTools {
public:
    enum class LeftTool { Brush, Fill };

    LeftTool leftTool() const { return left; }
    void setLeftTool(LeftTool tool) { left = tool; }

    // One update with at least one button held that the editor may act on;
    // `cell` is the level cell under the cursor, nothing when the cursor is
    // off the window (the stroke waits, and starts its line again where the
    // cursor comes back).
    void update(LevelDocument& document, const Brush& brush, std::optional<sf::Vector2i> cell, bool leftHeld,
        bool rightHeld, bool shift);
    // Every button is up: the stroke ends, and with it the history's step.
    void release(LevelDocument& document, const Brush& brush);
    // The world moved under the cursor (a zoom): the next cell starts a new line.
    void breakLine() { lastCell.reset(); }

    bool stroking() const { return active != nullptr; }
    // What the left button would change with the cursor over `cursor` (and
    // Shift held or not), or what the stroke going on will change.
    ToolPreview preview(const LevelDocument& document, const Brush& brush, sf::Vector2i cursor, bool shift,
        const CellRect& visible) const;
    // Whether that outline shows even without the grid: for every tool but the brush.
    bool outlinesAlways(bool shift) const;

    EditorTools() = default;
    // The list below points into this object.
    EditorTools(const EditorTools&) = delete;
    EditorTools& operator=(const EditorTools&) = delete;

private:
    // The tool a stroke pressed with these buttons and Shift gets.
    Tool& toolFor(bool leftHeld, bool shift) const;

    StrokeTool strokeTool;
    RectangleTool rectangleTool;
    FillTool fillTool;
    // Every tool, in one list.
    const std::array<Tool*, 3> registered{&strokeTool, &rectangleTool, &fillTool};
    LeftTool left = LeftTool::Brush;
    Tool* active = nullptr;
    std::optional<sf::Vector2i> lastCell;
};
