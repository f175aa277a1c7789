#pragma once

#include "editor/Brush.h"
#include "editor/CellPointer.h"
#include "framework/DesktopClipboard.h"
#include "editor/EditorTools.h"
#include "editor/KindPictures.h"
#include "editor/LevelDocument.h"
#include "editor/LevelListener.h"
#include "editor/MouseStroke.h"
#include "editor/RegionCommands.h"
#include "editor/ToolPreview.h"
#include "framework/Action.h"
#include "level/CellRect.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The level editor as the game drives it: the brush, the tools and the
// stroke the mouse draws with them, copies and pastes through the desktop's
// clipboard, whether the palette is open, and the outline of what the left
// button would change. It edits the document it is given, takes the
// editor's keys and the mouse by cell, and knows nothing of windows or of
// the view.
class EditorSession : private LevelListener {
public:
    EditorSession(LevelDocument& document, DesktopClipboard& clipboard);
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Copies and pastes go through `clipboard` from now on; a paste on its way is dropped.
    void useClipboard(DesktopClipboard& clipboard) { copyAndPaste.useClipboard(clipboard); }

    // A window's event: a press of the left or right button, and the focus
    // arriving, decide which buttons a stroke may act on. While the palette
    // covers the level a click is the palette's, no press of the editor's.
    void handleEvent(const sf::Event& event);
    // A key press the editor's actions take; false for any other.
    bool handleKey(const sf::Event::KeyEvent& key);

    // The editor's controls, each with its keys, what it does, its line in
    // the palette's legend and its handler in one entry. The game lists them
    // among its own, each group in its place; a new key of the editor's is
    // one entry of a group.
    enum class ActionGroup { Painting, Palette, Level };
    static const std::vector<Action<EditorSession>>& actions(ActionGroup group);
    // A picture chosen in the palette becomes the brush's; it ends a stamp.
    void choosePicture(sf::Vector2i tile);
    // Tiles chosen in the palette by a drag over them: one is the brush's
    // picture; several become a stamp, a cell a tile, each the brush's kind
    // (a block for a kind without a picture) with its tile, as a paste's are.
    void chooseTiles(const sf::IntRect& tiles);
    // A middle click on a cell of the level: its picture and kind become the brush.
    void pickAt(sf::Vector2i cell);
    // One update of the game: a paste whose cells have come becomes the
    // stamp; with the palette closed, the stroke paints with the buttons held.
    void update(const CellPointer& pointer);
    // The world moved under a cursor that stands still (a zoom): no line joins the two.
    void breakLine() { tools.breakLine(); }

    // What the left button would change under the cursor, when that shows
    // (always for every tool but the brush; for it with the grid), looked
    // at within `visible`: a reference to a kept outline, so a frame copies
    // no fill's region.
    const ToolPreview& preview(const CellPointer& pointer, bool grid, const CellRect& visible);

    EditorTools::LeftTool leftTool() const { return tools.leftTool(); }
    // The copied cells the left button puts down, while it does.
    const std::shared_ptr<const CellClip>& stamp() const { return tools.stamp(); }
    bool pasting() const { return copyAndPaste.pasting(); }
    // Whether the stroke held last clears cells rather than paints them, for its sound.
    bool strokeErases() const { return erasing; }

    Brush brush; // what the left button paints
    bool paletteOpen = false;
    // The palette opens beside the level rather than over it: the level
    // stays live, and the mouse edits it there as with the palette closed.
    bool paletteDocked = false;
    // Whether the open palette covers the level and stops the editing with the rest of the game.
    bool paletteStopsEditing() const { return paletteOpen && !paletteDocked; }

    // Escape: closes the palette; with it closed, clears the selection and ends the stamp.
    void escape();

private:
    // The level changed under the cursor: a stroke held through it goes on
    // from where the cursor is, not along a line from a cell that is another one now.
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;
    void toggleTool(EditorTools::LeftTool tool);
    // A kind's key: another brush, with its picture, which ends a stamp and the selection tool.
    void chooseKind(sf::Keyboard::Key key);
    // Control+arrows in the palette: a column or a row added or taken away
    // at the edge the arrow points to, or (atTopLeft) at the one opposite.
    bool resizeToward(const sf::Event::KeyEvent& key, bool atTopLeft);

    LevelDocument& document;
    KindPictures kindPictures; // the picture each kind goes back to
    EditorTools tools;
    MouseStroke stroke; // the buttons the tools act on
    RegionCommands copyAndPaste;
    bool erasing = false;

    // The last fill outline, kept while nothing it depends on changes: a
    // fill's region costs a walk over its cells.
    struct PreviewKey {
        sf::Vector2i cell;
        std::uint64_t revision = 0;
        CellRect visible;
        bool shift = false;
        EditorTools::LeftTool tool = EditorTools::LeftTool::Brush;
        Brush brush;
        bool operator==(const PreviewKey& other) const;
    };
    std::optional<PreviewKey> previewKey;
    ToolPreview lastPreview;
    ToolPreview livePreview; // the outline made anew each frame, kept apart from the cached one
};
