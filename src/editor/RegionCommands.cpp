/*
 * Moves the selected cells out to the clipboard and back. A copy and a cut both build a Copy with
 * copyOf and hand it to keep, which holds the cells for this game and puts the text on the
 * desktop's clipboard. A paste only starts a read: update has to be called until the outcome
 * comes, and pasted then turns it into cells or says why not. Changes to the level go through the
 * document's edit, as closures that own what they need.
 */
#include "editor/RegionCommands.h"

#include "editor/Brush.h"
#include "editor/CellText.h"
#include "editor/ClipText.h"
#include "editor/StampTool.h"
#include "framework/EscapedText.h"

#include <string>
#include <utility>

namespace {
// The file's own name, without its folders: what the info line of a copy names.
std::string baseName(const std::string& path)
{
    // "levels/cave" gives "cave"; a path without a slash is its own name.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* const nothingSelected = "Nothing is selected: E and a left drag select cells";
}

void RegionCommands::useClipboard(DesktopClipboard& other)
{
    // Dropped before the switch, as it was started on the clipboard being replaced. `copied`
    // stays, so this game's last copy outlives the change.
    pending.reset();
    clipboard = &other;
}

std::optional<CellRect> RegionCommands::selection()
{
    // Said here once, so callers only have to stop when nothing comes back.
    if (!document.selection())
        document.say(nothingSelected);
    return document.selection();
}

void RegionCommands::copy()
{
    if (const std::optional<CellRect> selected = selection())
        copy(*selected);
}

void RegionCommands::cut()
{
    const std::optional<CellRect> selected = selection();
    if (!selected)
        return;
    const std::size_t count = selected->count();
    // A small cut is done at once, and the copy has to come first: after the erase the level no
    // longer holds the cells to copy.
    if (!document.runsBeside(count)) {
        copy(*selected);
        erase(*selected, "Cut ");
        return;
    }
    // The copy is made beside the game too, from the cells as they were
    // before the erase, and kept once the erase lands; its line comes first.
    const auto made = std::make_shared<Copy>();
    const Brush eraser = Brush::eraser();
    // The closures may run after this method has returned, so they capture values. `made` is
    // shared between them: the first fills it and the second keeps it, which leaves the clipboard
    // alone until the erase is done.
    document.edit(
        count, Paint::Step::OfItsOwn,
        [made, eraser, cells = *selected](const Level& before, const LevelDocument::PaintCells& paint) {
            *made = copyOf(before, cells);
            paint(Paint::over(eraser.clip(), eraser.kindRow().covers, cells));
            LevelDocument::EditLines lines("Cut " + CellText::size(cells.size));
            lines.beforePaint = made->line;
            return lines;
        },
        [this, made] { keep(std::move(*made)); });
}

void RegionCommands::erase()
{
    if (const std::optional<CellRect> selected = selection())
        erase(*selected, "Erased ");
}

void RegionCommands::erase(const CellRect& selection, const char* verb)
{
    const Brush eraser = Brush::eraser();
    // The line is put together before the edit, so the closure holds a string of its own and not
    // the caller's `verb`.
    document.edit(selection.count(), Paint::Step::OfItsOwn,
        [eraser, selection, line = verb + CellText::size(selection.size)](const Level&, const LevelDocument::PaintCells& paint) {
            paint(Paint::over(eraser.clip(), eraser.kindRow().covers, selection));
            return line;
        });
}

void RegionCommands::paste()
{
    // A second Control+V while the first is on its way adds nothing.
    if (!pending)
        pending = std::make_unique<PendingPaste>(*clipboard);
}

std::shared_ptr<const CellClip> RegionCommands::update()
{
    if (!pending)
        return nullptr;
    std::optional<PendingPaste::Outcome> outcome = pending->take();
    // Still on its way: `pending` stays set, so pasting() holds and the next update asks again.
    if (!outcome)
        return nullptr;
    // Cleared whatever the outcome says, so that a refused paste does not block the next one.
    pending.reset();
    return pasted(std::move(*outcome));
}

void RegionCommands::copy(const CellRect& selection)
{
    Copy made = copyOf(document.level(), selection);
    // Said before keep, which takes `made` over.
    document.say(made.line);
    keep(std::move(made));
}

RegionCommands::Copy RegionCommands::copyOf(const Level& level, const CellRect& selection)
{
    Copy made;
    made.cells = std::make_shared<const CellClip>(CellClip::of(level, selection));
    made.text = ClipText::write(*made.cells,
        ClipText::infoLine(baseName(level.fileName), selection.origin), level.tilesetFileName);
    made.line = "Copied " + CellText::size(selection.size);
    // A text of exactly `longestPut` bytes still goes to the desktop.
    if (made.text.size() > DesktopClipboard::longestPut) {
        // Still the newest copy for this game's own Control+V, which finds the
        // desktop's clipboard empty.
        made.text.clear();
        made.line += ", too many for the desktop's clipboard: only this game pastes them";
    }
    return made;
}

void RegionCommands::keep(Copy made)
{
    copied = std::move(made.cells);
    // Put even when empty: an older text left there would be pasted in place of these cells.
    clipboard->put(made.text);
}

std::shared_ptr<const CellClip> RegionCommands::pasted(PendingPaste::Outcome outcome)
{
    std::shared_ptr<const CellClip> cells;
    switch (outcome.status) {
    case ClipboardReader::Found::Text:
        // Text that came need not hold cells: without a clip, the outcome carries the reason.
        if (!outcome.clip) {
            document.say("Cannot paste: " + EscapedText::of(outcome.refusal));
            return nullptr;
        }
        // Readable text wins over `copied`, even when this game wrote it.
        cells = std::make_shared<const CellClip>(std::move(*outcome.clip));
        break;
    case ClipboardReader::Found::NoAnswer:
        document.say("Cannot paste: the program that holds the clipboard did not answer");
        return nullptr;
    case ClipboardReader::Found::NoText:
        document.say("Cannot paste: the program that holds the clipboard offers no text");
        return nullptr;
    case ClipboardReader::Found::TooSlow:
        // Whole seconds, as the division drops the rest: 2500 would be told as 2 s.
        document.say("Cannot paste: the clipboard's text came too slowly, and was given up after "
            + std::to_string(ClipboardReader::longestTransfer.count() / 1000) + " s");
        return nullptr;
    case ClipboardReader::Found::TooLarge:
        document.say("Cannot paste: the clipboard's text is longer than any level");
        return nullptr;
    case ClipboardReader::Found::Nothing:
    // A cancelled read is treated as an empty clipboard: both fall back on this game's last copy,
    // and only without one is there nothing to paste.
    case ClipboardReader::Found::Cancelled:
        if (!copied) {
            document.say("Nothing to paste: the clipboard is empty");
            return nullptr;
        }
        cells = copied;
        break;
    }
    document.say(StampTool::readyLine(cells->size()));
    return cells;
}
