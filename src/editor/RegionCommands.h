#pragma once

#include "editor/CellClip.h"
#include "framework/DesktopClipboard.h"
#include "editor/LevelDocument.h"
#include "editor/PendingPaste.h"

#include <cstddef>
#include <memory>
#include <string>

// What the selection and the clipboard do: a copy of the selected cells (to
// the desktop's clipboard too, as level text), a cut, an erase, and a paste,
// whose cells come from the clipboard on a thread of their own and become
// the stamp. Each works on the document's selection.
class RegionCommands {
public:
    RegionCommands(LevelDocument& document, DesktopClipboard& clipboard) : document(document), clipboard(&clipboard) {}

    // A paste on its way is dropped.
    void useClipboard(DesktopClipboard& other);

    // Without a selection each says so and does nothing.
    void copy();
    void cut();
    void erase();
    // Starts reading the clipboard; a second while the first is on its way adds nothing.
    void paste();
    // The cells of a paste whose text has come, for the stamp (and it says
    // so); nothing while it is on its way, or when it was refused (which it says).
    std::shared_ptr<const CellClip> update();
    bool pasting() const { return pending != nullptr; }

private:
    // A copy made: its cells, the desktop clipboard's text (empty when too
    // long for it) and the line that says so.
    struct Copy {
        std::shared_ptr<const CellClip> cells;
        std::string text;
        std::string line;
    };
    // Made from `level` on any thread; kept on the game's.
    static Copy copyOf(const Level& level, const CellRect& selection);
    void keep(Copy made);
    // The selection, or nothing after saying there is none.
    std::optional<CellRect> selection();
    void copy(const CellRect& selection);
    void erase(const CellRect& selection, const char* verb);
    std::shared_ptr<const CellClip> pasted(PendingPaste::Outcome outcome);

    LevelDocument& document;
    DesktopClipboard* clipboard;
    std::shared_ptr<const CellClip> copied; // this game's last copy, whatever the desktop's clipboard took of it
    std::unique_ptr<PendingPaste> pending;
};
