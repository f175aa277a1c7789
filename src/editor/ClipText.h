#pragma once

#include "editor/CellClip.h"

#include <optional>
#include <string>
#include <string_view>

// The text a clip travels as on the desktop's clipboard: a level text of
// the clip's size, as a level file holds it (a line "width,height", the
// info line, the tileset line, then one line of block texts a row), so a
// piece copied in one game pastes into another, into a text editor and back.
// Reading is strict where the level reader is lenient: a text that is not
// wholly a level is refused, with the reason in words.
class ClipText {
public:
    // The info line of a copy: where its cells came from.
    static std::string infoLine(const std::string& levelName, sf::Vector2i origin);
    static std::string write(const CellClip& clip, const std::string& infoLine, const std::string& tilesetFileName);

    struct Read {
        std::optional<CellClip> clip;
        std::string refusal; // why there is no clip, as the end of "Cannot paste: ..."
    };
    // Any block text the level reader accepts reads here too; short or long
    // rows, missing or extra rows, unreadable blocks and a size past the
    // level's cap are refused, the size before any cell is read.
    static Read read(std::string_view text);
};
