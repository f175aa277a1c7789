#pragma once

#include <optional>
#include <string>

// What the level dialogs accept as a level's name, size and words, and what
// they say of what they refuse, one sentence each: the plain rules, apart
// from any widget, so that a dialog only shows them.
class FormChecks {
public:
    // The largest side of a level the dialogs make: 4096 x 4096 cells is as
    // large as a level grows.
    static constexpr int largestSide = 4096;

    // A file name for a level in a folder chosen apart: not empty, one name
    // (no '/', not "." or ".."), no control character, at most 255 bytes
    // once it ends in ".txt".
    static std::optional<std::string> nameRefusal(const std::string& name);
    // The name as the file is named: ".txt" added to one that does not end in it.
    static std::string levelFileName(const std::string& name);
    // A side typed in a field: whole decimal digits from 1 to largestSide.
    // `side` names it in the sentence ("width").
    static std::optional<std::string> sideRefusal(const std::string& text, const std::string& side);
    static int side(const std::string& text);
    // A line of the level file's header (its info line, its tileset's
    // name): no line end and no other control character, which the file
    // could not hold as one line.
    static std::optional<std::string> lineRefusal(const std::string& line, const std::string& what);
};
