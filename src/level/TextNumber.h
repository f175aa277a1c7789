#pragma once

#include <optional>
#include <string_view>

// A number in a level file's text, read the way std::stoi reads it (leading
// white space, a sign, digits up to the first non-digit), without copying
// the text or throwing: nothing when there is no digit or the value does not
// fit an int.
std::optional<int> textToInt(std::string_view text);
