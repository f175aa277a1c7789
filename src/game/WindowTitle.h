#pragma once

#include <string>

// The window's title, as a desktop program names the document it has open:
// the level file's name, a star while it has unsaved edits, and the game's
// name ("Meadow.txt * - Quillhop"). On the bundled level as the game opens
// it without being told which (Test.txt of the folder it runs in, or the
// player's own copy of it with --user-level), before any edit, the title is
// the game's name alone, as it has always been.
struct WindowTitle {
    static constexpr const char* program = "Quillhop";

    // `levelFile` as the game was given it (a path or a name); `edited`:
    // changed at any time since the start, saved or not.
    static std::string of(const std::string& levelFile, bool bundledLevel, bool edited, bool unsaved);
};
