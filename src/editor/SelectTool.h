#pragma once

#include "editor/CellClip.h"
#include "editor/Tool.h"
#include "level/CellRect.h"

#include <memory>
#include <optional>

// The selection tool (E): a left drag selects the rectangle of cells from
// the press to the cursor, and a drag that starts inside the selection moves
// its cells, as one step: the cells it leaves become "Empty", and where it
// puts them down its "Empty" cells leave what is below, as a stamp's do. The
// selection itself is the document's.
class SelectTool : public Tool {
public:
    void press(ToolContext& context, sf::Vector2i cell) override;
    void enter(ToolContext& context, const std::vector<sf::Vector2i>& path) override;
    void hold(ToolContext& context, sf::Vector2i cell) override;
    void release(ToolContext& context) override;
    ToolPreview preview(const LevelDocument& document, const Brush& brush, sf::Vector2i cursor,
        const CellRect& visible) const override;

private:
    enum class Drag { None, Selecting, Moving };

    Drag drag = Drag::None;
    sf::Vector2i anchor;
    sf::Vector2i corner;
    CellRect pressedOn; // the selection a move began on, where it shows should the selection go meanwhile
    std::shared_ptr<const CellClip> moving; // the selection's cells, while they are dragged
};
