#pragma once

#include <string>
#include <string_view>

// Text from outside the game (a clipboard's, a file's name, a level's
// words) as the game prints it: a terminal takes some bytes as commands (an
// escape sequence sets the window's title, clears the screen or writes the
// clipboard), so those are shown as `\x1b` instead. The C0 controls and DEL,
// the C1 controls and any byte that is no part of valid UTF-8 are escaped;
// everything else, other languages' letters too, stays as it is.
class EscapedText {
public:
    static std::string of(std::string_view text);
};
