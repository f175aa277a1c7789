#pragma once

#include "editor/CellClip.h"
#include "editor/EditorTools.h"
#include "editor/LevelDocument.h"
#include "game/DesktopClipboard.h"
#include "game/PendingPaste.h"

#include <SFML/Window/Event.hpp>

#include <memory>

// The keys of the selection and the stamp: Control+C copies the selected
// cells (to the desktop's clipboard too, as level text), Control+X cuts
// them, Delete erases them, Control+V makes the clipboard's cells the
// stamp, and Escape clears the selection and ends the stamp.
class RegionCommands {
public:
    explicit RegionCommands(DesktopClipboard& clipboard) : clipboard(&clipboard) {}

    // A paste on its way is dropped.
    void useClipboard(DesktopClipboard& other);
    // False for any other key, which is left alone.
    bool handleKey(const sf::Event::KeyEvent& key, LevelDocument& document, EditorTools& tools);
    // A paste whose text has come becomes the stamp, or is refused.
    void update(LevelDocument& document, EditorTools& tools);
    bool pasting() const { return pending != nullptr; }

private:
    void copy(LevelDocument& document, const CellRect& selection);
    void paste(LevelDocument& document, EditorTools& tools, PendingPaste::Outcome outcome);

    DesktopClipboard* clipboard;
    std::shared_ptr<const CellClip> copied; // this game's last copy, whatever the desktop's clipboard took of it
    std::unique_ptr<PendingPaste> pending;
};
