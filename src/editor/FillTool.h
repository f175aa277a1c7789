#pragma once

#include "editor/Tool.h"

// The bucket (G): a click paints the brush over every cell joined to the
// clicked one that holds the same block, as one step with one line.
class FillTool : public Tool {
public:
    void press(ToolContext& context, sf::Vector2i cell) override;
    void enter(ToolContext& context, const std::vector<sf::Vector2i>& path) override;
    void hold(ToolContext& context, sf::Vector2i cell) override;
    void release(ToolContext& context) override;
    ToolPreview preview(const LevelDocument& document, const Brush& brush, sf::Vector2i cursor,
        const CellRect& visible) const override;
};
