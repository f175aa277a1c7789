// The selection's and the clipboard's keys as the editor takes them: copy,
// cut, delete and paste of the document's selection, and Escape.

#include "editor/RegionCommands.h"

#include "doubles/FakeClipboard.h"
#include "editor/ClipText.h"
#include "editor/SessionDriver.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Rows = std::vector<std::string>;
using Found = ClipboardReader::Found;

// The braces set the event's other fields to zero, so Alt, Shift and System count as not pressed.
sf::Event::KeyEvent key(sf::Keyboard::Key code, bool control = false)
{
    sf::Event::KeyEvent event{};
    event.code = code;
    event.control = control;
    return event;
}

const sf::Event::KeyEvent controlC = key(sf::Keyboard::C, true);
const sf::Event::KeyEvent controlX = key(sf::Keyboard::X, true);
const sf::Event::KeyEvent controlV = key(sf::Keyboard::V, true);
const sf::Event::KeyEvent deleteKey = key(sf::Keyboard::Delete);

// The session on a level of its own named Island.txt, with the selection's and the clipboard's keys.
struct RegionDriver : SessionDriver {
    void start(const Rows& rows)
    {
        SessionDriver::start(rows);
        // Copies name their source by the last part of this path, "Island.txt", and carry the
        // tileset's name in their third line.
        level.fileName = "levels/Island.txt";
        level.tilesetFileName = "tiles.png";
    }

    // The selection tool's drag from one cell to another.
    void select(sf::Vector2i from, sf::Vector2i to)
    {
        // Pressed just when another tool is in hand, so a second selection in the same test sends
        // the drag alone.
        if (session.leftTool() != EditorTools::LeftTool::Select)
            press(key(sf::Keyboard::E));
        drag({from, to});
    }

    // Expects the session to take the key, then returns what was printed. A key that should be
    // left alone has to go to handleKey directly.
    std::string pressTaken(const sf::Event::KeyEvent& event)
    {
        EXPECT_TRUE(session.handleKey(event));
        return printed();
    }

    // Control+V, and the updates until its clipboard's answer has come.
    std::string paste()
    {
        // The answer may come some updates after the key, so the text to compare is what the
        // updates return; whatever the key press itself returned is dropped.
        pressTaken(controlV);
        return updateWhilePasting();
    }
};

// Inheriting the driver lets the test bodies use session, clipboard and document as their own
// members.
class RegionCommandsTest : public ::testing::Test, protected RegionDriver {};

TEST_F(RegionCommandsTest, CopyCutAndDeleteActOnTheSelectionAndTheirEditsAreOneStepEachExactly)
{
    struct Case {
        const char* what;
        sf::Event::KeyEvent key;
        std::string lines;
        Rows after;
        bool copies;
    };
    const Rows before = {"c.....", ".gg.p.", ".dd...", "......"};
    const std::vector<Case> cases = {
        {"Control+C", controlC, "Copied 2 x 2 cells\n", before, true},
        {"Control+X", controlX, "Copied 2 x 2 cells\nCut 2 x 2 cells\n", {"c.....", "....p.", "......", "......"}, true},
        {"Delete", deleteKey, "Erased 2 x 2 cells\n", {"c.....", "....p.", "......", "......"}, false},
    };
    // The clip is written as a small level: its size, an info line with the source and the
    // selection's corner, the tileset, then a line for each row with a colon after each cell.
    const std::string copied = "2,2\nCells copied from Island.txt at 1,1\ntiles.png\n"
                               "Grass,1,2,t,f:Grass,1,2,t,f:\nDirt,1,1,t,f:Dirt,1,1,t,f:\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(before);
        // Clears what an earlier case copied; otherwise Delete, which must leave the clipboard's
        // text empty, would find the text of Control+X there.
        clipboard.hold({});
        select({1, 1}, {2, 2});
        EXPECT_EQ(pressTaken(c.key), c.lines);
        EXPECT_EQ(clipboard.text(), c.copies ? copied : "");
        // The second pair is a size, not a corner: cells 1,1 to 2,2 make 2 x 2. The selection
        // outlasts all three keys, even those that erase its cells.
        EXPECT_EQ(document.selection(), (CellRect{{1, 1}, {2, 2}}));
        // A copy edits nothing, so it must leave no step to undo; the other two go on to the check
        // for exactly one.
        if (c.after == before) {
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(document.history().undoableSteps(), 0u);
            continue;
        }
        expectOneStep(before, c.after);
    }
}

TEST_F(RegionCommandsTest, WithoutASelectionTheyOnlySaySo)
{
    const Rows before = {"cc", "gg"};
    start(before);
    for (const sf::Event::KeyEvent& event : {controlC, controlX, deleteKey})
        EXPECT_EQ(pressTaken(event), "Nothing is selected: E and a left drag select cells\n");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(clipboard.text(), "");
    // Keys of the game are no commands of the selection: C alone is no key of
    // the editor's, and Control+Z is the history's, which has nothing to undo.
    EXPECT_FALSE(session.handleKey(key(sf::Keyboard::C)));
    EXPECT_EQ(pressTaken(key(sf::Keyboard::Z, true)), "");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(clipboard.text(), "");
}

TEST_F(RegionCommandsTest, APasteMakesTheClipboardsLevelTheStampOrRefusesAndChangesNothing)
{
    const CellClip island(2, 1, {letters::grass, letters::dirt});
    // The text names another tileset than the level's tiles.png, and the paste is still expected
    // to give this same clip.
    const std::string islandText = ClipText::write(island, "from a text editor", "other.png");
    struct Case {
        const char* what;
        ClipboardReader::Result held;
        bool copiedFirst;
        std::string line;
        std::optional<CellClip> stamp;
    };
    // 5000 x 5000 is 25,000,000 cells, above the limit of 16,777,216, which is 4096 x 4096. The
    // game's own copy is used just when the clipboard holds nothing; an owner that offers no text
    // or is too slow gets a refusal even after a copy.
    const std::vector<Case> cases = {
        {"a level text", {Found::Text, islandText}, false,
            "Stamp of 2 x 1 cells: a left click puts them down, Escape ends it\n", island},
        {"other text", {Found::Text, "Dear diary,\n"}, false, "Cannot paste: the clipboard holds no level text\n",
            std::nullopt},
        {"a level too large", {Found::Text, "5000,5000\ni\nt\n"}, false,
            "Cannot paste: the clipboard's level of 5000 x 5000 cells is larger than a level may be (16777216 cells)\n",
            std::nullopt},
        {"an owner that does not answer", {Found::NoAnswer, ""}, false,
            "Cannot paste: the program that holds the clipboard did not answer\n", std::nullopt},
        {"more text than any level", {Found::TooLarge, ""}, false,
            "Cannot paste: the clipboard's text is longer than any level\n", std::nullopt},
        // Whatever this game copied before, the clipboard is another program's now.
        {"an owner that offers no text", {Found::NoText, ""}, true,
            "Cannot paste: the program that holds the clipboard offers no text\n", std::nullopt},
        {"an owner that sends its text too slowly", {Found::TooSlow, ""}, true,
            "Cannot paste: the clipboard's text came too slowly, and was given up after 30 s\n", std::nullopt},
        {"nothing", {Found::Nothing, ""}, false, "Nothing to paste: the clipboard is empty\n", std::nullopt},
        {"nothing after a copy of this game", {Found::Nothing, ""}, true,
            "Stamp of 1 x 1 cells: a left click puts them down, Escape ends it\n", CellClip(1, 1, {letters::crate})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An editor of its own: what an earlier case copied is none of this one's.
        RegionDriver editor;
        editor.start({"c.", ".."});
        if (c.copiedFirst) {
            editor.select({0, 0}, {0, 0});
            editor.pressTaken(controlC);
        }
        // Comes after the copy on purpose: Control+C puts its own text on the clipboard, and this
        // replaces it with the case's answer.
        editor.clipboard.hold(c.held);
        EXPECT_EQ(editor.paste(), c.line);
        // A paste puts no cells down by itself. It hands over a stamp, and the level changes with
        // a later click.
        EXPECT_EQ(editor.rows(), (Rows{"c.", ".."}));
        EXPECT_EQ(editor.session.leftTool() == EditorTools::LeftTool::Stamp, c.stamp.has_value());
        if (c.stamp) {
            // Ends the test here when there is no stamp, because the next line reads through it.
            ASSERT_TRUE(editor.session.stamp());
            EXPECT_TRUE(*editor.session.stamp() == *c.stamp);
        }
    }
}

// Each empty cell takes 14 characters, so 90,000 of them make 1,260,000 and the text is not
// offered to the desktop.
TEST_F(RegionCommandsTest, ACopyTooLongForTheDesktopsClipboardStaysForThisGamesOwnPaste)
{
    // 300 x 300 cells of "Empty,0,0,f,f:" is more than a megabyte of text.
    start(Rows(300, std::string(300, '.')));
    clipboard.hold({Found::Text, "what was there before"});
    select({0, 0}, {299, 299});
    EXPECT_EQ(pressTaken(controlC),
        "Copied 300 x 300 cells, too many for the desktop's clipboard: only this game pastes them\n");
    // The earlier text must go too. Were it left there, the paste below would find another
    // program's text instead of an empty clipboard, and would not turn to the game's own copy.
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_EQ(paste(), "Stamp of 300 x 300 cells: a left click puts them down, Escape ends it\n");
}

TEST_F(RegionCommandsTest, EscapeClearsTheSelectionAndEndsTheStamp)
{
    start({"c.", ".."});
    press(key(sf::Keyboard::E));
    drag({{0, 0}, {1, 0}});
    clipboard.hold({Found::Text, ClipText::write(CellClip(1, 1, {letters::grass}), "", "tiles.png")});
    paste();
    // One Escape does both: the selection made before the paste is gone, and the left button has
    // the selection tool again, which it had before the stamp.
    EXPECT_EQ(pressTaken(key(sf::Keyboard::Escape)), "");
    EXPECT_EQ(document.selection(), std::nullopt);
    EXPECT_EQ(session.leftTool(), EditorTools::LeftTool::Select);
}

} // namespace
