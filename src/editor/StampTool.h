#pragma once

#include "editor/CellClip.h"
#include "editor/Tool.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

// Copied cells as the brush (Control+V): a left click puts them down with
// their top-left cell under the cursor, and a drag puts them down again at
// each step of their own size from there, the whole drag one step. Their
// "Empty" cells leave what is below, and none goes over a "Platform".
class StampTool : public Tool {
public:
    void press(ToolContext& context, sf::Vector2i cell) override;
    void enter(ToolContext& context, const std::vector<sf::Vector2i>& path) override;
    void hold(ToolContext& context, sf::Vector2i cell) override;
    void release(ToolContext& context) override;
    ToolPreview preview(const LevelDocument& document, const Brush& brush, sf::Vector2i cursor,
        const CellRect& visible) const override;

    // What the editor says as cells become the stamp, a paste's or the palette's.
    static std::string readyLine(sf::Vector2i size);

    void setCells(std::shared_ptr<const CellClip> clip) { cells = std::move(clip); }
    const std::shared_ptr<const CellClip>& clip() const { return cells; }

private:
    // Where the stamp goes for a cursor over `cell`: on the grid of its own
    // size that the press started.
    sf::Vector2i placeFor(sf::Vector2i cell) const;
    void putDown(ToolContext& context, sf::Vector2i at);

    std::shared_ptr<const CellClip> cells;
    bool dragging = false;
    sf::Vector2i start;
    std::set<std::pair<int, int>> placed; // this drag's places, each put down once
};
