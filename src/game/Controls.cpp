#include "game/Controls.h"

#include "editor/BrushKind.h"

#include <algorithm>
#include <utility>

namespace {
// "1 2 3 4" and "the brush: block, platform, ...": the kinds that keys choose, from their table.
Control brushKeys()
{
    Control control{"", "the brush:"};
    for (const BrushKind& kind : BrushKind::all()) {
        if (!kind.buildsWith())
            continue;
        control.keys += (control.keys.empty() ? "" : " ") + std::string(kind.keyLabel);
        control.what += std::string(control.what.back() == ':' ? " " : ", ") + kind.name;
    }
    return control;
}

// The kinds with a row of their own (the places of the run), from their table.
std::vector<Control> placeKeys()
{
    std::vector<Control> rows;
    for (const BrushKind& kind : BrushKind::all())
        if (kind.chosenByKey() && !kind.buildsWith())
            rows.push_back({kind.keyLabel, kind.ownControl});
    return rows;
}

std::vector<Control> table()
{
    std::vector<Control> rows = {
        {"Left, Right", "run"},
        {"Space", "jump; once more in the air for an air jump with a spin"},
        {"Down", "drop through the one-way platform you stand on"},
        {"left mouse button", "paint with the brush in the cell under the cursor (held)"},
        {"right mouse button", "erase the block under the cursor (held)"},
        {"Shift+left drag", "paint a rectangle with the brush", "Shift+drag rect"},
        {"Shift+right drag", "erase the blocks in a rectangle"},
        brushKeys(),
    };
    for (Control& place : placeKeys())
        rows.push_back(std::move(place));
    rows.insert(rows.end(), {
        {"G", "the bucket on or off: a left click fills the cells joined to it that hold the same block", "G fill"},
        {"E", "the selection on or off: a left drag selects a rectangle of cells, a drag inside it moves them",
            "E select"},
        {"Control+C", "copy the selected cells, to the desktop's clipboard too as level text"},
        {"Control+X", "cut the selected cells: copy them and erase them"},
        {"Control+V", "paste: the clipboard's cells become a stamp that a left click or drag puts down"},
        {"Delete", "erase the selected cells"},
        {"middle click", "take the brush's picture and kind from the cell under the cursor", "middle: pick"},
        {"Control+G", "show the grid and the outline of what a click would change (kept for the next start)",
            "Ctrl+G grid"},
        {"Tab", "open or close the palette: the tileset, the kinds and the level's size"},
        {"Escape", "close the palette; with it closed, clear the selection and end the stamp"},
        {"left click in the palette", "make the tile under the cursor the brush's picture"},
        {"Control+arrows in the palette", "add or remove a column at the right or a row at the bottom"},
        {"Control+Shift+arrows in the palette", "add or remove a column at the left or a row at the top"},
        {"arrows in the palette", "pan the view a cell at a time"},
        {"middle mouse button dragged", "pan the view"},
        {"mouse wheel", "zoom around the cursor (2, 1, 1/2, 1/4)"},
        {"Left, Right, Down or Space after a pan or zoom", "the view follows the player again"},
        {"Control+S", "save the level"},
        {"Control+N", "replace the level with an empty 20 x 15 grid"},
        {"Control+Z", "undo the last edit"},
        {"Control+Shift+Z", "redo what Control+Z undid"},
        {"R", "put the player back at the start"},
        {"Y", "single-step mode on or off"},
        {"U", "in single-step mode, advance the player one frame"},
        {"F", "print the frame rate"},
        {"M", "sound off or on"},
        {"H", "hide or show the ghost of the best run"},
    });
    return rows;
}

// Words of `text` in lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        start = end + 1;
    }
    return lines;
}
}

const std::vector<Control>& Control::all()
{
    static const std::vector<Control> controls = table();
    return controls;
}

std::string Control::usageText()
{
    // Keys of up to 20 characters get a column; longer ones a line of their own.
    constexpr std::size_t keyColumn = 21;
    constexpr std::size_t lineWidth = 79;
    const std::string indent(2 + keyColumn, ' ');
    std::string text;
    for (const Control& control : all()) {
        std::vector<std::string> lines = wrapped(control.what, lineWidth - indent.size());
        if (control.keys.size() < keyColumn) {
            text += "  " + control.keys + std::string(keyColumn - control.keys.size(), ' ') + lines.front() + "\n";
            lines.erase(lines.begin());
        } else {
            text += "  " + control.keys + "\n";
        }
        for (const std::string& line : lines)
            text += indent + line + "\n";
    }
    return text;
}
