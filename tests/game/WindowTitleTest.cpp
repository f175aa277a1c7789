/*
 * Checks the window title made from a level's file name and three flags: the name without its
 * folders, a star for unsaved edits, and the game's name alone for the bundled level with neither
 * flag set.
 */
#include "game/WindowTitle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WindowTitle, NamesTheLevelMarksUnsavedEditsAndIsTheGamesNameOnTheUntouchedBundledLevel)
{
    struct Case {
        const char* what;
        std::string file;
        bool bundled;
        // Edited and unsaved are separate: a save clears only the second, so the bundled level
        // keeps its file name in the title but loses the star.
        bool edited;
        bool unsaved;
        std::string title;
    };
    // A control byte comes out as four visible characters, 0x1b as \x1b, while the two bytes of a
    // UTF-8 ü pass unchanged.
    const std::vector<Case> cases = {
        {"the bundled level at the start", "Test.txt", true, false, false, "Quillhop"},
        {"the bundled level edited", "Test.txt", true, true, true, "Test.txt * - Quillhop"},
        {"the bundled level saved after an edit", "Test.txt", true, true, false, "Test.txt - Quillhop"},
        {"the bundled level opened with kept edits", "Test.txt", true, false, true, "Test.txt * - Quillhop"},
        {"the player's own copy, by its path", "/home/me/.local/share/quillhop/Test.txt", true, false, false, "Quillhop"},
        {"the player's own copy edited", "/home/me/.local/share/quillhop/Test.txt", true, true, true,
            "Test.txt * - Quillhop"},
        {"a level named at the start", "levels/Meadow.txt", false, false, false, "Meadow.txt - Quillhop"},
        {"a level named, edited", "levels/Meadow.txt", false, true, true, "Meadow.txt * - Quillhop"},
        {"a name of other letters", "Wiese \u00fcber Berg.txt", false, false, false, "Wiese \u00fcber Berg.txt - Quillhop"},
        {"a name with a control byte", "a\x1b]0;x\x07.txt", false, false, false, "a\\x1b]0;x\\x07.txt - Quillhop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowTitle::of(c.file, c.bundled, c.edited, c.unsaved), c.title);
    }
}

} // namespace
