#pragma once

#include "editor/Tool.h"

// The brush as the mouse paints with it: while the left button is held
// every cell under the cursor is painted with the brush, on every update,
// and so is every cell the cursor passed since the update before; the right
// button clears blocks and platforms the same way. Where both are held the
// left one paints, and the right one clears only where the brush left the
// cell alone.
class StrokeTool : public Tool {
public:
    void press(ToolContext& context, sf::Vector2i cell) override;
    void enter(ToolContext& context, const std::vector<sf::Vector2i>& path) override;
    void hold(ToolContext& context, sf::Vector2i cell) override;
    void release(ToolContext& context) override;
    ToolPreview preview(const LevelDocument& document, const Brush& brush, sf::Vector2i cursor,
        const CellRect& visible) const override;

private:
    static void paint(ToolContext& context, sf::Vector2i cell);
};
