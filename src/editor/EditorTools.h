#pragma once

#include "editor/Brush.h"
#include "editor/FillTool.h"
#include "editor/LevelDocument.h"
#include "editor/RectangleTool.h"
#include "editor/SelectTool.h"
#include "editor/StampTool.h"
#include "editor/StrokeTool.h"
#include "editor/Tool.h"
#include "editor/ToolPreview.h"
#include "level/CellRect.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <memory>
#include <optional>

// The editor's tools and the stroke the mouse is drawing with one of them.
// Each update of a stroke becomes the tool's press, enter (with the line of
// cells from the cell before) and hold; the buttons coming up its release.
// The left button's tool is the brush unless a key chose another; Shift at
// the press drags a rectangle, with either button.
class EditorTools {
public:
    enum class LeftTool { Brush, Fill, Select, Stamp };

    LeftTool leftTool() const { return left; }
    // Choosing any tool ends a stamp.
    void setLeftTool(LeftTool tool) { left = tool; }

    // Copied cells become the left button's brush until endStamp; the tool
    // before comes back then.
    void startStamp(std::shared_ptr<const CellClip> cells);
    void endStamp();
    const std::shared_ptr<const CellClip>& stamp() const { return stampTool.clip(); }

    // One update with at least one button held that the editor may act on;
    // `cell` is the level cell under the cursor, nothing when the cursor is
    // off the window (the stroke waits, and starts its line again where the
    // cursor comes back).
    void update(LevelDocument& document, const Brush& brush, std::optional<sf::Vector2i> cell, bool leftHeld,
        bool rightHeld, bool shift);
    // Every button is up: the stroke ends, and with it the history's step.
    void release(LevelDocument& document, const Brush& brush);
    // The world moved under the cursor (a zoom), or the level under it (a
    // resize, another level): the next cell starts a new line, from where
    // the cursor is rather than from a cell that is another one now.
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
    SelectTool selectTool;
    StampTool stampTool;
    // Every tool, in one list.
    const std::array<Tool*, 5> registered{&strokeTool, &rectangleTool, &fillTool, &selectTool, &stampTool};
    LeftTool left = LeftTool::Brush;
    LeftTool beforeStamp = LeftTool::Brush;
    Tool* active = nullptr;
    std::optional<sf::Vector2i> lastCell;
};
