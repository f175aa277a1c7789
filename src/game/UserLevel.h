#pragma once

#include <string>

// The user's own level, in the XDG data folder, for --user-level (and
// listed by the level select once it is there): copied from the bundled
// level on its first start, and from then on the user's, never overwritten.
class UserLevel {
public:
    // $XDG_DATA_HOME/quillhop, or $HOME/.local/share/quillhop when XDG_DATA_HOME
    // is unset or not absolute (as the XDG rules say); empty without either.
    static std::string folder();
    // folder/Test.txt, copied there from the bundled level first if it is not
    // there yet. A copy that fails says why and leaves the game to start as
    // with any missing level (Control+S makes it).
    static std::string prepare(const std::string& folder, const std::string& bundledLevel);
};
