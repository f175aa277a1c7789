/*
 * Turns mouse state, window events and key presses into edits of one level document. Button events
 * feed the stroke, which decides which buttons may act; each update passes that decision, with the
 * brush and the cursor's cell, to the tools, which work on the document. Keys go through tables of
 * actions whose handlers switch tools, choose kinds, copy, paste, resize or undo. A finished paste
 * and a drag over several palette tiles both end as a stamp held by the tools. A palette covering
 * the level halts strokes and the outline, while keys are still dispatched.
 */
#include "editor/EditorSession.h"

#include "editor/CellText.h"
#include "editor/StampTool.h"
#include "framework/ArrowKeys.h"

#include <string>
#include <utility>
#include <vector>

// Compares every field of the key. A field added to PreviewKey must be compared here as well, or a
// change in it would keep showing the old outline.
bool EditorSession::PreviewKey::operator==(const PreviewKey& other) const
{
    return cell == other.cell && revision == other.revision && visible == other.visible && shift == other.shift
        && tool == other.tool && brush == other.brush;
}

EditorSession::EditorSession(LevelDocument& document, DesktopClipboard& clipboard)
    : document(document), copyAndPaste(document, clipboard)
{
    // The destructor takes this registration back through the same reference, so the document has
    // to outlive the session.
    document.addListener(*this);
}

EditorSession::~EditorSession()
{
    document.removeListener(*this);
}

void EditorSession::handleEvent(const sf::Event& event)
{
    if (!paletteStopsEditing())
        stroke.handleEvent(event);
}

bool EditorSession::handleKey(const sf::Event::KeyEvent& key)
{
    // The groups are tried in this order and the first one that takes the key ends the search, so
    // a chord in two groups would go to the earlier.
    for (const ActionGroup group : {ActionGroup::Painting, ActionGroup::Palette, ActionGroup::Level})
        if (dispatch(actions(group), *this, key))
            return true;
    return false;
}

void EditorSession::toggleTool(EditorTools::LeftTool tool)
{
    // Asking for the tool already in hand goes back to the brush: G turns Brush or Select into
    // Fill, and a second G turns Fill into Brush.
    tools.setLeftTool(tools.leftTool() == tool ? EditorTools::LeftTool::Brush : tool);
}

void EditorSession::chooseKind(sf::Keyboard::Key key)
{
    if (const auto kind = Brush::kindForKey(key))
        kindPictures.choose(brush, *kind);
    // A kind is chosen to paint with: the next drag paints, whatever tool went before but the bucket.
    tools.endStamp();
    // Fill is left alone here, so a new kind can be chosen while the bucket stays in hand.
    if (tools.leftTool() == EditorTools::LeftTool::Select)
        tools.setLeftTool(EditorTools::LeftTool::Brush);
}

bool EditorSession::resizeToward(const sf::Event::KeyEvent& key, bool atTopLeft)
{
    // With the palette closed the key is reported as not taken, and the level keeps its size.
    if (!paletteOpen)
        return false;
    // For the top and left edges the direction is negated: the left arrow, -1,0, becomes a change
    // of 1,0 and adds a column at the left, while the right arrow takes one away there.
    const sf::Vector2i direction = arrowDirection(key.code);
    if (atTopLeft)
        // The left and top edges: an arrow pointing out of the level grows it.
        document.resize(-direction.x, -direction.y, true);
    else
        document.resize(direction.x, direction.y, false);
    return true;
}

void EditorSession::escape()
{
    // One press does one thing: with the palette open it closes that and keeps the selection and
    // the stamp, which a second press then clears.
    if (paletteOpen) {
        paletteOpen = false;
        return;
    }
    document.clearSelection();
    tools.endStamp();
}

void EditorSession::choosePicture(sf::Vector2i tile)
{
    tools.endStamp();
    brush.tileX = tile.x;
    brush.tileY = tile.y;
}

void EditorSession::chooseTiles(const sf::IntRect& tiles)
{
    // A drag over a single tile, or an empty rectangle, counts as a plain click and makes no
    // stamp. Past this point at least one side is 2 or more.
    if (tiles.width <= 1 && tiles.height <= 1) {
        choosePicture({tiles.left, tiles.top});
        return;
    }
    // The tiles picked are what the stamp puts down: a kind that paints no
    // picture, or only its own (a thing), makes blocks of them.
    Brush cell = brush;
    // Only the local copy changes its kind, so the brush itself keeps the kind it had.
    if (!cell.kindRow().pictured || cell.kindRow().ownPicture())
        cell.kind = Brush::Kind::Block;
    std::vector<LevelBlock> cells;
    cells.reserve(static_cast<std::size_t>(tiles.width) * static_cast<std::size_t>(tiles.height));
    // The order must be row by row, as CellClip finds a cell at y * width + x. A 3 x 2 drag from
    // tile 4,1 gives 4,1 5,1 6,1 and then 4,2 5,2 6,2.
    for (int y = 0; y < tiles.height; ++y)
        for (int x = 0; x < tiles.width; ++x) {
            cell.tileX = tiles.left + x;
            cell.tileY = tiles.top + y;
            cells.push_back(cell.block());
        }
    const sf::Vector2i size(tiles.width, tiles.height);
    document.say(StampTool::readyLine(size));
    tools.startStamp(std::make_shared<const CellClip>(size.x, size.y, std::move(cells)));
}

void EditorSession::pickAt(sf::Vector2i cell)
{
    const Level& level = document.level();
    // A cell outside the level changes nothing: brush and stamp stay, and no message is said.
    if (cell.x < 0 || cell.y < 0 || cell.x >= level.width || cell.y >= level.height)
        return;
    // The brush has to take the block first, since the message below describes the brush as it is
    // after the pick.
    kindPictures.pick(brush, level.getBlock(cell.x, cell.y));
    tools.endStamp();
    document.say("Picked " + brush.description() + " at: " + CellText::cell(cell));
}

void EditorSession::update(const CellPointer& pointer)
{
    // This comes before the palette check, so cells that arrive while the palette covers the level
    // still become the stamp, ready when it closes.
    if (std::shared_ptr<const CellClip> cells = copyAndPaste.update())
        tools.startStamp(std::move(cells));
    // The palette over the level stops the editing with the rest of the game.
    if (paletteStopsEditing()) {
        // Opening the palette in the middle of a drag ends the stroke here, rather than leaving it
        // to go on when the palette closes.
        tools.release(document, brush);
        return;
    }
    // A stroke lasts until every button is up, wherever the cursor goes meanwhile.
    stroke.update(pointer.isDown(sf::Mouse::Left), pointer.isDown(sf::Mouse::Right));
    if (!stroke.anyActs()) {
        tools.release(document, brush);
        return;
    }
    // Set only while a stroke acts, so after the release it still tells what the last stroke did.
    // The right button erases with any brush, the left one only with a kind that erases.
    erasing = stroke.acts(sf::Mouse::Right) || brush.kindRow().erases();
    tools.update(document, brush, pointer.cell(), stroke.acts(sf::Mouse::Left), stroke.acts(sf::Mouse::Right),
        pointer.shift());
    // A tap is over with its one update: the next click is a stroke of its own.
    if (!stroke.isAnyHeld())
        tools.release(document, brush);
}

// The result refers to the shared empty outline, to livePreview or to lastPreview. A later call
// may clear or overwrite it, so a caller that needs it for longer has to copy it.
const ToolPreview& EditorSession::preview(const CellPointer& pointer, bool grid, const CellRect& visible)
{
    static const ToolPreview none;
    // Holds no stamp's cells beyond the frame that shows them.
    livePreview = {};
    if (paletteStopsEditing())
        return none;
    const bool shift = pointer.shift();
    // Checked before the cursor's cell is asked for, so a frame that shows no outline spares that
    // question to the display.
    if (!grid && !tools.outlinesAlways(shift))
        return none;
    const std::optional<sf::Vector2i> cell = pointer.cell();
    if (!cell)
        return none;
    // The selection's and the stamp's outlines cost no walk, and follow state of their own.
    const bool cheap = tools.leftTool() == EditorTools::LeftTool::Select || tools.leftTool() == EditorTools::LeftTool::Stamp;
    // These outlines are made anew on each call and bypass the cache, leaving lastPreview and its
    // key as they were.
    if (tools.stroking() || cheap) {
        livePreview = tools.preview(document, brush, *cell, shift, visible);
        return livePreview;
    }
    // Holds what the cached outline is reused by. A cursor resting on cell 3,5 gets the kept
    // outline back until the revision, visible area, Shift, tool or brush differs.
    const PreviewKey key{*cell, document.revision(), visible, shift, tools.leftTool(), brush};
    if (!previewKey || !(*previewKey == key)) {
        lastPreview = tools.preview(document, brush, *cell, shift, visible);
        // The key is stored after the outline is made, so if making it throws, the old key still
        // belongs to the old outline.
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

namespace {
using Key = sf::Keyboard;
using Held = KeyChord::Held;
using EditorAction = Action<EditorSession>;

// Shared by the two resize rows of the palette group, which Shift tells apart.
const std::vector<Key::Key> arrows = {Key::Right, Key::Left, Key::Down, Key::Up};

// A kind's row of the controls, or the building kinds' one: their keys, top row and keypad.
EditorAction kindsRow(std::string keys, std::string what, const std::vector<const BrushKind*>& kinds,
    bool (*handler)(EditorSession&, const sf::Event::KeyEvent&))
{
    EditorAction row{{std::move(keys), std::move(what)}};
    // Each kind adds two keys to the one chord, so four kinds give eight keys. They share a
    // handler, which finds the kind from the key pressed.
    for (const BrushKind* kind : kinds)
        row.chord.keys.insert(row.chord.keys.end(), {kind->key, kind->keypadKey});
    row.handler = handler;
    return row;
}
}

const std::vector<Action<EditorSession>>& EditorSession::actions(ActionGroup group)
{
    // It captures nothing, so it converts to the plain function pointer that kindsRow takes.
    const auto choosesKind = [](EditorSession& editor, const sf::Event::KeyEvent& key) {
        editor.chooseKind(key.code);
        return true;
    };
    // Built once, at the first call, by a lambda run on the spot. The table lasts as long as the
    // program, so the returned reference stays valid.
    static const std::vector<EditorAction> painting = [choosesKind] {
        std::vector<EditorAction> rows = {
            {{"left mouse button", "paint with the brush in the cell under the cursor (held)"}},
            {{"right mouse button", "erase the block under the cursor (held)"}},
            {{"Shift+left drag", "paint a rectangle with the brush", "Shift+drag rect"}},
            {{"Shift+right drag", "erase the blocks in a rectangle"}},
        };
        // "1 2 3 4" and "the brush: block, platform, ...": the kinds to build with, from their table.
        std::string keys;
        std::string what = "the brush:";
        std::vector<const BrushKind*> building;
        for (const BrushKind& kind : BrushKind::all()) {
            if (!kind.buildsWith())
                continue;
            // The kind joins the list only after its text is added, so the first name follows the
            // colon after a space and later ones after a comma.
            keys += (keys.empty() ? "" : " ") + std::string(kind.keyLabel);
            what += std::string(building.empty() ? " " : ", ") + kind.name;
            building.push_back(&kind);
        }
        rows.push_back(kindsRow(keys, what, building, choosesKind));
        // The places of the run, a row each.
        for (const BrushKind& kind : BrushKind::all())
            if (kind.chosenByKey() && !kind.buildsWith())
                rows.push_back(kindsRow(kind.keyLabel, kind.ownControl, {&kind}, choosesKind));
        // In a chord the first Held is Control's and the second Shift's. G asks for Control up.
        // The last function of the G and E rows tells whether their tool is on.
        rows.insert(rows.end(), {
            {{"G", "the bucket on or off: a left click fills the cells joined to it that hold the same block", "G fill", {{Key::G}, Held::No}},
                [](EditorSession& editor, const sf::Event::KeyEvent&) {
                    editor.toggleTool(EditorTools::LeftTool::Fill);
                    return true;
                },
                [](const EditorSession& editor) { return editor.leftTool() == EditorTools::LeftTool::Fill; }},
            {{"E", "the selection on or off: a left drag selects a rectangle of cells, a drag inside it moves them",
                 "E select", {{Key::E}}},
                [](EditorSession& editor, const sf::Event::KeyEvent&) {
                    editor.toggleTool(EditorTools::LeftTool::Select);
                    return true;
                },
                [](const EditorSession& editor) { return editor.leftTool() == EditorTools::LeftTool::Select; }},
            {{"Control+C", "copy the selected cells, to the desktop's clipboard too as level text", "", {{Key::C}, Held::Yes}},
                [](EditorSession& editor, const sf::Event::KeyEvent&) {
                    editor.copyAndPaste.copy();
                    return true;
                }},
            {{"Control+X", "cut the selected cells: copy them and erase them", "", {{Key::X}, Held::Yes}},
                [](EditorSession& editor, const sf::Event::KeyEvent&) {
                    editor.copyAndPaste.cut();
                    return true;
                }},
            {{"Control+V", "paste: the clipboard's cells become a stamp that a left click or drag puts down", "", {{Key::V}, Held::Yes}},
                [](EditorSession& editor, const sf::Event::KeyEvent&) {
                    editor.copyAndPaste.paste();
                    return true;
                }},
            {{"Delete", "erase the selected cells", "", {{Key::Delete}}},
                [](EditorSession& editor, const sf::Event::KeyEvent&) {
                    editor.copyAndPaste.erase();
                    return true;
                }},
            {{"middle click", "take the brush's picture and kind from the cell under the cursor", "middle: pick"}},
        });
        return rows;
    }();
    static const std::vector<EditorAction> palette = {
        {{"Tab", "open or close the palette: the tileset, the kinds and the level's size", "", {{Key::Tab}}},
            [](EditorSession& editor, const sf::Event::KeyEvent&) {
                editor.paletteOpen = !editor.paletteOpen;
                return true;
            }},
        {{"Escape", "close the palette; with it closed, clear the selection and end the stamp", "", {{Key::Escape}}},
            [](EditorSession& editor, const sf::Event::KeyEvent&) {
                editor.escape();
                return true;
            }},
        {{"left click in the palette", "make the tile under the cursor the brush's picture"}},
        {{"Control+arrows in the palette", "add or remove a column at the right or a row at the bottom", "", {arrows, Held::Yes, Held::No}},
            [](EditorSession& editor, const sf::Event::KeyEvent& key) { return editor.resizeToward(key, false); }},
        {{"Control+Shift+arrows in the palette", "add or remove a column at the left or a row at the top", "", {arrows, Held::Yes, Held::Yes}},
            [](EditorSession& editor, const sf::Event::KeyEvent& key) { return editor.resizeToward(key, true); }},
    };
    // Undo asks for Shift up and redo for Shift down, so one press of Control+Z cannot match both
    // rows.
    static const std::vector<EditorAction> level = {
        {{"Control+N", "replace the level with an empty 20 x 15 grid", "", {{Key::N}, Held::Yes}, "Empty 20 x 15 grid"},
            [](EditorSession& editor, const sf::Event::KeyEvent&) {
                editor.document.newLevel(20, 15);
                return true;
            }},
        {{"Control+Z", "undo the last edit", "", {{Key::Z}, Held::Yes, Held::No}, "Undo"},
            [](EditorSession& editor, const sf::Event::KeyEvent&) {
                editor.document.undo();
                return true;
            }},
        {{"Control+Shift+Z", "redo what Control+Z undid", "", {{Key::Z}, Held::Yes, Held::Yes}, "Redo"},
            [](EditorSession& editor, const sf::Event::KeyEvent&) {
                editor.document.redo();
                return true;
            }},
    };
    switch (group) {
    case ActionGroup::Painting: return painting;
    case ActionGroup::Palette: return palette;
    case ActionGroup::Level: return level;
    }
    // Reached only by a value that names none of the groups; the function still has to return a
    // table then.
    return level;
}
