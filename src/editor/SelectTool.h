#pragma once

#include "editor/CellClip.h"
#include "editor/Tool.h"
#include "level/CellRect.h"

#include <memory>
#include <optional>

// The selection (E): a left drag selects the rectangle of cells from the
// press to the cursor, and a drag that starts inside the selection moves its
// cells, as one step: the cells it leaves become "Empty", and where it puts
// them down its "Empty" cells leave what is below, as a stamp's do. The
// selection stays, inside the level, until another replaces it or it is cleared.
class SelectTool : public Tool {
public:
    void press(ToolContext& context, sf::Vector2i cell) override;
    void enter(ToolContext& context, const std::vector<sf::Vector2i>& path) override;
    void hold(ToolContext& context, sf::Vector2i cell) override;
    void release(ToolContext& context) override;
    ToolPreview preview(const LevelDocument& document, const Brush& brush, sf::Vector2i cursor,
        const CellRect& visible) const override;

    const std::optional<CellRect>& selection() const { return selected; }
    void clear() { selected.reset(); }
    // The level has another size, its cell (0, 0) now at `shift`: the
    // selection moves with its cells and keeps the part still inside.
    void followLevel(sf::Vector2i size, sf::Vector2i shift);

private:
    enum class Drag { None, Selecting, Moving };

    Drag drag = Drag::None;
    sf::Vector2i anchor;
    sf::Vector2i corner;
    std::optional<CellRect> selected;
    std::shared_ptr<const CellClip> moving; // the selection's cells, while they are dragged
};
