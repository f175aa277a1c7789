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
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* const nothingSelected = "Nothing is selected: E and a left drag select cells";
}

void RegionCommands::useClipboard(DesktopClipboard& other)
{
    pending.reset();
    clipboard = &other;
}

std::optional<CellRect> RegionCommands::selection()
{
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
    if (const std::optional<CellRect> selected = selection()) {
        copy(*selected);
        erase(*selected, "Cut ");
    }
}

void RegionCommands::erase()
{
    if (const std::optional<CellRect> selected = selection())
        erase(*selected, "Erased ");
}

void RegionCommands::erase(const CellRect& selection, const char* verb)
{
    const Brush eraser = Brush::eraser();
    document.paint(Paint::over(eraser.clip(), eraser.kindRow().covers, selection));
    document.say(verb + CellText::size(selection.size));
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
    if (!outcome)
        return nullptr;
    pending.reset();
    return pasted(std::move(*outcome));
}

void RegionCommands::copy(const CellRect& selection)
{
    const Level& level = document.level();
    copied = std::make_shared<const CellClip>(CellClip::of(level, selection));
    const std::string text = ClipText::write(*copied,
        ClipText::infoLine(baseName(level.fileName), selection.origin), level.tilesetFileName);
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

std::shared_ptr<const CellClip> RegionCommands::pasted(PendingPaste::Outcome outcome)
{
    std::shared_ptr<const CellClip> cells;
    switch (outcome.status) {
    case ClipboardReader::Found::Text:
        if (!outcome.clip) {
            document.say("Cannot paste: " + EscapedText::of(outcome.refusal));
            return nullptr;
        }
        cells = std::make_shared<const CellClip>(std::move(*outcome.clip));
        break;
    case ClipboardReader::Found::NoAnswer:
        document.say("Cannot paste: the program that holds the clipboard did not answer");
        return nullptr;
    case ClipboardReader::Found::NoText:
        document.say("Cannot paste: the program that holds the clipboard offers no text");
        return nullptr;
    case ClipboardReader::Found::TooSlow:
        document.say("Cannot paste: the clipboard's text came too slowly, and was given up after "
            + std::to_string(ClipboardReader::longestTransfer.count() / 1000) + " s");
        return nullptr;
    case ClipboardReader::Found::TooLarge:
        document.say("Cannot paste: the clipboard's text is longer than any level");
        return nullptr;
    case ClipboardReader::Found::Nothing:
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
