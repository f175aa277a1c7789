/*
 * Turns the selection's keys into copies, cuts, erasures and pastes. Copying and erasing finish
 * within handleKey, but Control+V only starts a PendingPaste, which update must poll until an
 * outcome is there. The outcome then goes to paste, which makes it the stamp or says why not. The
 * last copy is also kept here in copied, because the desktop's clipboard may hold nothing of it.
 */
#include "game/RegionCommands.h"

#include "editor/CellText.h"
#include "editor/ClipText.h"
#include "editor/RectangleTool.h"
#include "framework/EscapedText.h"

#include <string>
#include <utility>

namespace {
// The file's own name, without its folders: what the info line of a copy names.
std::string baseName(const std::string& path)
{
    // A path without a slash is already the bare name and is returned whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* const nothingSelected = "Nothing is selected: E and a left drag select cells";
}

void RegionCommands::useClipboard(DesktopClipboard& other)
{
    // The paste under way was started from the old clipboard, so it is dropped and its text never
    // becomes a stamp.
    pending.reset();
    clipboard = &other;
}

bool RegionCommands::handleKey(const sf::Event::KeyEvent& key, LevelDocument& document, EditorTools& tools)
{
    const bool copies = key.control && key.code == sf::Keyboard::C;
    const bool cuts = key.control && key.code == sf::Keyboard::X;
    // Delete works with or without Control, unlike the letters.
    const bool erases = key.code == sf::Keyboard::Delete;
    if (copies || cuts || erases) {
        const std::optional<CellRect> selection = tools.selection();
        // The key counts as handled even with nothing selected, so true is returned after the
        // message.
        if (!selection) {
            document.say(nothingSelected);
            return true;
        }
        // A cut copies first, while the cells are still in the level; erasing first would put
        // blanks on the clipboard.
        if (!erases)
            copy(document, *selection);
        if (cuts || erases) {
            // One step serves both keys: a cut is described by its size, Delete by the text that
            // paintRect returns.
            auto [changes, erased] = RectangleTool::paintRect(document.level(), Brush::eraser(), *selection);
            document.apply(changes, cuts ? "Cut " + CellText::size(selection->size) : erased);
        }
        return true;
    }
    if (key.control && key.code == sf::Keyboard::V) {
        // A second Control+V while the first is on its way adds nothing.
        if (!pending)
            pending = std::make_unique<PendingPaste>(*clipboard);
        return true;
    }
    if (key.code == sf::Keyboard::Escape) {
        tools.clearSelection();
        tools.endStamp();
        return true;
    }
    return false;
}

void RegionCommands::update(LevelDocument& document, EditorTools& tools)
{
    if (!pending)
        return;
    // take gives nothing while the text is still on its way, so a later update asks again.
    std::optional<PendingPaste::Outcome> outcome = pending->take();
    if (!outcome)
        return;
    // Cleared before the result is used, so pasting() turns false and the next Control+V can start
    // a new paste, even when this one is refused.
    pending.reset();
    paste(document, tools, std::move(*outcome));
}

void RegionCommands::copy(LevelDocument& document, const CellRect& selection)
{
    const Level& level = document.level();
    // Kept before the text's length is known, so a copy too long for the desktop can still be
    // pasted here. A new copy replaces the pointer and leaves the old clip unchanged for whoever
    // still shares it.
    copied = std::make_shared<const CellClip>(CellClip::of(level, selection));
    const std::string text = ClipText::write(*copied,
        ClipText::infoLine(baseName(level.fileName), selection.origin), level.tilesetFileName);
    // A text of exactly longestPut bytes still goes out.
    if (text.size() <= DesktopClipboard::longestPut) {
        clipboard->put(text);
        document.say("Copied " + CellText::size(selection.size));
        return;
    }
    // Still the newest copy for this game's own Control+V, which finds the
    // desktop's clipboard empty.
    clipboard->put("");
    document.say("Copied " + CellText::size(selection.size) + ", too many for the desktop's clipboard: only this game pastes them");
}

void RegionCommands::paste(LevelDocument& document, EditorTools& tools, PendingPaste::Outcome outcome)
{
    std::shared_ptr<const CellClip> cells;
    switch (outcome.status) {
    case ClipboardReader::Found::Text:
        // There was text, but no cells could be made of it; refusal holds the reason.
        if (!outcome.clip) {
            document.say("Cannot paste: " + EscapedText::of(outcome.refusal));
            return;
        }
        // Cells from the desktop go straight to the stamp and leave copied as it was.
        cells = std::make_shared<const CellClip>(std::move(*outcome.clip));
        break;
    case ClipboardReader::Found::NoAnswer:
        document.say("Cannot paste: the program that holds the clipboard did not answer");
        return;
    case ClipboardReader::Found::NoText:
        document.say("Cannot paste: the program that holds the clipboard offers no text");
        return;
    case ClipboardReader::Found::TooSlow:
        document.say("Cannot paste: the clipboard's text came too slowly, and was given up after "
            + std::to_string(ClipboardReader::longestTransfer.count() / 1000) + " s");
        return;
    case ClipboardReader::Found::TooLarge:
        document.say("Cannot paste: the clipboard's text is longer than any level");
        return;
    case ClipboardReader::Found::Nothing:
    case ClipboardReader::Found::Cancelled:
        // An empty clipboard is also what copy leaves behind after an oversized copy, so this
        // game's own last copy is used, if there is one.
        if (!copied) {
            document.say("Nothing to paste: the clipboard is empty");
            return;
        }
        cells = copied;
        break;
    }
    // The cases that break out of the switch have all set cells, which the size in the message
    // relies on.
    tools.startStamp(cells);
    document.say("Stamp of " + CellText::size(cells->size()) + ": a left click puts them down, Escape ends it");
}
