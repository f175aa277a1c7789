#pragma once

#include "editor/Tool.h"

#include <optional>

// A rectangle dragged out from the press to the cursor (Shift with a drag):
// its outline shows while the button is held, and the release paints all of
// it with the brush (the left button) or clears its blocks and platforms
// (the right one), as one step with one line.
class RectangleTool : public Tool {
public:
    void press(ToolContext& context, sf::Vector2i cell) override;
    void enter(ToolContext& context, const std::vector<sf::Vector2i>& path) override;
    void hold(ToolContext& context, sf::Vector2i cell) override;
    void release(ToolContext& context) override;
    ToolPreview preview(const LevelDocument& document, const Brush& brush, sf::Vector2i cursor,
        const CellRect& visible) const override;

private:
    std::optional<sf::Vector2i> anchor;
    sf::Vector2i corner;
    bool clears = false; // dragged with the right button
};
