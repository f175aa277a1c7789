#include "editor/EditorSession.h"

#include "editor/CellText.h"
#include "framework/ArrowKeys.h"

#include <string>

bool EditorSession::PreviewKey::operator==(const PreviewKey& other) const
{
    return cell == other.cell && revision == other.revision && visible == other.visible && shift == other.shift
        && tool == other.tool && brush == other.brush;
}

EditorSession::EditorSession(LevelDocument& document, DesktopClipboard& clipboard)
    : document(document), copyAndPaste(document, clipboard)
{
    document.addListener(*this);
}

EditorSession::~EditorSession()
{
    document.removeListener(*this);
}

void EditorSession::handleEvent(const sf::Event& event)
{
    if (!paletteOpen)
        stroke.handleEvent(event);
}

bool EditorSession::handleKey(const sf::Event::KeyEvent& key)
{
    if (const auto kind = Brush::kindForKey(key.code)) {
        brush.kind = *kind;
        tools.endStamp();
        return true;
    }
    if (key.code == sf::Keyboard::G && !key.control) {
        toggleTool(EditorTools::LeftTool::Fill);
        return true;
    }
    if (key.code == sf::Keyboard::E) {
        toggleTool(EditorTools::LeftTool::Select);
        return true;
    }
    if (key.code == sf::Keyboard::Tab || (key.code == sf::Keyboard::Escape && paletteOpen)) {
        paletteOpen = key.code == sf::Keyboard::Tab && !paletteOpen;
        return true;
    }
    if (key.control && key.code == sf::Keyboard::C) {
        copyAndPaste.copy();
        return true;
    }
    if (key.control && key.code == sf::Keyboard::X) {
        copyAndPaste.cut();
        return true;
    }
    if (key.code == sf::Keyboard::Delete) {
        copyAndPaste.erase();
        return true;
    }
    if (key.control && key.code == sf::Keyboard::V) {
        copyAndPaste.paste();
        return true;
    }
    if (key.code == sf::Keyboard::Escape) {
        document.clearSelection();
        tools.endStamp();
        return true;
    }
    const sf::Vector2i direction = arrowDirection(key.code);
    if (paletteOpen && key.control && direction != sf::Vector2i(0, 0)) {
        if (key.shift)
            // The left and top edges: an arrow pointing out of the level grows it.
            document.resize(-direction.x, -direction.y, true);
        else
            document.resize(direction.x, direction.y, false);
        return true;
    }
    if (key.control && key.code == sf::Keyboard::N) {
        document.newLevel(20, 15);
        return true;
    }
    if (key.control && key.code == sf::Keyboard::Z) {
        if (key.shift)
            document.redo();
        else
            document.undo();
        return true;
    }
    return false;
}

void EditorSession::toggleTool(EditorTools::LeftTool tool)
{
    tools.setLeftTool(tools.leftTool() == tool ? EditorTools::LeftTool::Brush : tool);
}

void EditorSession::choosePicture(sf::Vector2i tile)
{
    tools.endStamp();
    brush.tileX = tile.x;
    brush.tileY = tile.y;
}

void EditorSession::pickAt(sf::Vector2i cell)
{
    const Level& level = document.level();
    if (cell.x < 0 || cell.y < 0 || cell.x >= level.width || cell.y >= level.height)
        return;
    brush.pickFrom(level.getBlock(cell.x, cell.y));
    tools.endStamp();
    document.say("Picked " + brush.description() + " at: " + CellText::cell(cell));
}

void EditorSession::update(const CellPointer& pointer)
{
    if (std::shared_ptr<const CellClip> cells = copyAndPaste.update())
        tools.startStamp(std::move(cells));
    // The palette stops the editing with the rest of the game.
    if (paletteOpen) {
        tools.release(document, brush);
        return;
    }
    // A stroke lasts until every button is up, wherever the cursor goes meanwhile.
    stroke.update(pointer.isDown(sf::Mouse::Left), pointer.isDown(sf::Mouse::Right));
    if (!stroke.isAnyHeld()) {
        tools.release(document, brush);
        return;
    }
    erasing = stroke.isHeld(sf::Mouse::Right) || brush.kindRow().erases();
    tools.update(document, brush, pointer.cell(), stroke.isHeld(sf::Mouse::Left), stroke.isHeld(sf::Mouse::Right),
        pointer.shift());
}

const ToolPreview& EditorSession::preview(const CellPointer& pointer, bool grid, const CellRect& visible)
{
    static const ToolPreview none;
    // Holds no stamp's cells beyond the frame that shows them.
    livePreview = {};
    if (paletteOpen)
        return none;
    const bool shift = pointer.shift();
    if (!grid && !tools.outlinesAlways(shift))
        return none;
    const std::optional<sf::Vector2i> cell = pointer.cell();
    if (!cell)
        return none;
    // The selection's and the stamp's outlines cost no walk, and follow state of their own.
    const bool cheap = tools.leftTool() == EditorTools::LeftTool::Select || tools.leftTool() == EditorTools::LeftTool::Stamp;
    if (tools.stroking() || cheap) {
        livePreview = tools.preview(document, brush, *cell, shift, visible);
        return livePreview;
    }
    const PreviewKey key{*cell, document.revision(), visible, shift, tools.leftTool(), brush};
    if (!previewKey || !(*previewKey == key)) {
        lastPreview = tools.preview(document, brush, *cell, shift, visible);
        previewKey = key;
    }
    return lastPreview;
}

void EditorSession::levelResized(sf::Vector2i, sf::Vector2i)
{
    tools.breakLine();
}

void EditorSession::levelReplaced(sf::Vector2i)
{
    tools.breakLine();
}

void EditorSession::levelLoaded(sf::Vector2i)
{
    tools.breakLine();
}
