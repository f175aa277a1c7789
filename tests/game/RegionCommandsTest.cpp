/*
 * Drives the keys that copy, cut, delete and paste cells of a level, and Escape, and checks the
 * printed lines, the clipboard's text, the level's cells and the tool left in hand. A test lays
 * out a level from rows of letters, selects cells by a drag and presses a key, with the document
 * and the tools handed to the commands at each call. A paste is a request whose answer comes in
 * later updates, so it is polled until none is pending. Cases run in a loop share one clipboard,
 * one set of tools and one commands object, so each pass first resets what the pass before could
 * have left.
 */
#include "game/RegionCommands.h"

#include "doubles/FakeClipboard.h"
#include "editor/ClipText.h"
#include "editor/ToolDriver.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Rows = std::vector<std::string>;
using Found = ClipboardReader::Found;

sf::Event::KeyEvent key(sf::Keyboard::Key code, bool control = false)
{
    // The empty braces set the other modifier flags to false; without them they would hold
    // whatever was in memory.
    sf::Event::KeyEvent event{};
    event.code = code;
    event.control = control;
    return event;
}

const sf::Event::KeyEvent controlC = key(sf::Keyboard::C, true);
const sf::Event::KeyEvent controlX = key(sf::Keyboard::X, true);
const sf::Event::KeyEvent controlV = key(sf::Keyboard::V, true);
const sf::Event::KeyEvent deleteKey = key(sf::Keyboard::Delete);

// The document, the tools, the drag and the printed text come from ToolDriver; the fixture adds
// the clipboard and the commands under test.
class RegionCommandsTest : public ::testing::Test, protected ToolDriver {
protected:
    void start(const Rows& rows)
    {
        // Named in full because this method hides the base's one: a plain start(rows) would call
        // itself without end.
        ToolDriver::start(rows);
        // Both names end up in the copied text, the level's without its folder: "Cells copied from
        // Island.txt".
        document.levelItself().fileName = "levels/Island.txt";
        document.levelItself().tilesetFileName = "tiles.png";
    }

    // Both corners belong to the selection, so from 1,1 to 2,2 is 2 x 2 cells. The tool is set
    // first, as the drag does whatever the left tool in hand does.
    void select(sf::Vector2i from, sf::Vector2i to)
    {
        tools.setLeftTool(EditorTools::LeftTool::Select);
        drag({from, to});
    }

    std::string press(const sf::Event::KeyEvent& event)
    {
        // An EXPECT and not an ASSERT, which cannot be used in a function that returns a value.
        // The printed text handed back is only what is new since the last look.
        EXPECT_TRUE(commands.handleKey(event, document, tools));
        return printed();
    }

    // Control+V, and the updates until its clipboard's answer has come.
    std::string paste()
    {
        press(controlV);
        // The loop has no limit of its own: it ends once an update leaves no paste pending, and
        // the yield gives other threads a turn meanwhile.
        while (commands.pasting()) {
            commands.update(document, tools);
            std::this_thread::yield();
        }
        return printed();
    }

    // Declared before the commands, which take it in their constructor: members are built in this
    // order and destroyed in the reverse one.
    FakeClipboard clipboard;
    RegionCommands commands{clipboard};
};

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
    // The size, a line of information with the selection's top left cell, the tileset's name, then
    // one line for each row of cells, each cell closed by a colon.
    const std::string copied = "2,2\nCells copied from Island.txt at 1,1\ntiles.png\n"
                               "Grass,1,2,t,f:Grass,1,2,t,f:\nDirt,1,1,t,f:Dirt,1,1,t,f:\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(before);
        // Emptied for each case, or Delete, which copies nothing, would still find the text of the
        // cut before it.
        clipboard.hold({});
        select({1, 1}, {2, 2});
        EXPECT_EQ(press(c.key), c.lines);
        EXPECT_EQ(clipboard.text(), c.copies ? copied : "");
        EXPECT_EQ(tools.selection(), (CellRect{{1, 1}, {2, 2}}));
        // A copy changes no cell and so must leave no step to undo; the cut and the deletion must
        // leave exactly one.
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
    // The keys are taken even with nothing to act on, which press checks, so they go no further as
    // keys of the game.
    for (const sf::Event::KeyEvent& event : {controlC, controlX, deleteKey})
        EXPECT_EQ(press(event), "Nothing is selected: E and a left drag select cells\n");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(clipboard.text(), "");
    // Keys of the game are no commands of the selection.
    EXPECT_FALSE(commands.handleKey(key(sf::Keyboard::C), document, tools));
    EXPECT_FALSE(commands.handleKey(key(sf::Keyboard::Z, true), document, tools));
}

TEST_F(RegionCommandsTest, APasteMakesTheClipboardsLevelTheStampOrRefusesAndChangesNothing)
{
    const CellClip island(2, 1, {letters::grass, letters::dirt});
    // The tileset named here is not the level's own, tiles.png, and the paste is taken all the
    // same.
    const std::string islandText = ClipText::write(island, "from a text editor", "other.png");
    struct Case {
        const char* what;
        ClipboardReader::Result held;
        bool copiedFirst;
        std::string line;
        std::optional<CellClip> stamp;
    };
    // Only an empty clipboard falls back to the cells this game copied; an owner without text or
    // too slow with it does not, even after a copy. The level of 5000 x 5000 is 25000000 cells,
    // above the 16777216 allowed, and is refused for its size line though no cells follow.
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
        // New commands remember no copy. The slow owner's case copies a crate, which the plain
        // "nothing" case after it would otherwise paste.
        commands = RegionCommands{clipboard};
        // The stamp of an earlier case would otherwise still be the left tool where a refused
        // paste expects none.
        tools.endStamp();
        tools.setLeftTool(EditorTools::LeftTool::Brush);
        start({"c.", ".."});
        if (c.copiedFirst) {
            select({0, 0}, {0, 0});
            press(controlC);
        }
        // Set after the copy, which puts its own text on the clipboard, so the paste meets this
        // answer instead.
        clipboard.hold(c.held);
        EXPECT_EQ(paste(), c.line);
        EXPECT_EQ(rows(), (Rows{"c.", ".."}));
        EXPECT_EQ(tools.leftTool() == EditorTools::LeftTool::Stamp, c.stamp.has_value());
        if (c.stamp) {
            ASSERT_TRUE(tools.stamp());
            EXPECT_TRUE(*tools.stamp() == *c.stamp);
        }
    }
}

TEST_F(RegionCommandsTest, ACopyTooLongForTheDesktopsClipboardStaysForThisGamesOwnPaste)
{
    // 300 x 300 cells of "Empty,0,0,f,f:" is more than a megabyte of text.
    start(Rows(300, std::string(300, '.')));
    clipboard.hold({Found::Text, "what was there before"});
    select({0, 0}, {299, 299});
    EXPECT_EQ(press(controlC),
        "Copied 300 x 300 cells, too many for the desktop's clipboard: only this game pastes them\n");
    // The older text is gone as well. Were it still there, the paste below would read it and not
    // reach the game's own copy.
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_EQ(paste(), "Stamp of 300 x 300 cells: a left click puts them down, Escape ends it\n");
}

TEST_F(RegionCommandsTest, EscapeClearsTheSelectionAndEndsTheStamp)
{
    start({"c.", ".."});
    select({0, 0}, {1, 0});
    // Started over a selection of two cells, so a single Escape has both to end; the left tool
    // goes back to Select, the one in hand before the stamp.
    tools.startStamp(std::make_shared<const CellClip>(CellClip(1, 1, {letters::grass})));
    EXPECT_EQ(press(key(sf::Keyboard::Escape)), "");
    EXPECT_EQ(tools.selection(), std::nullopt);
    EXPECT_EQ(tools.leftTool(), EditorTools::LeftTool::Select);
}

} // namespace
