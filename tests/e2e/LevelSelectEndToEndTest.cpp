// A game of levels as a player goes through it: --levels opens the select,
// Enter plays the first level, a finish and Enter the second, Escape goes
// back to the select showing the best time just made, a click plays a row,
// a level saved into the player's folder is listed, leaving one with unsaved
// edits asks what becomes of them first (and what leaving says of them
// shows over the select), and Escape quits.

#include "e2e/GameFixture.h"

#include "game/BitmapText.h"
#include "game/LevelSelect.h"
#include "game/LevelSet.h"
#include "run/LevelRun.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

namespace e2e {
namespace {

// Both levels are the checks' own, with a flag on the ground to the right
// of the start, which holding Right runs into.
constexpr int firstFlagX = 8;
constexpr int secondFlagX = 12;
constexpr int flagY = 9;
constexpr int flagTileX = 3;
constexpr int flagTileY = 0;

class LevelSelectEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("QUILLHOP_SOURCE_DIR");
        ASSERT_TRUE(source) << "QUILLHOP_SOURCE_DIR names no folder";
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        writeFile(folder.file("font.png"), readFile(std::string(source) + "/assets/font.png"));
        ASSERT_TRUE(fontPicture.loadFromFile(folder.file("font.png")));
        writeFile(folder.file("levels.txt"), "First.txt\nSecond.txt\n");
        writeFile(folder.file("First.txt"), levelText(withFlagAt(firstFlagX)));
        writeFile(folder.file("Second.txt"), levelText(withFlagAt(secondFlagX)));
        // The select covers the sky startGame waits for: its rows are waited for instead.
        ASSERT_FALSE(gameBinary().empty()) << "QUILLHOP_BINARY names no program";
        GameSession::Options options;
        options.program = gameBinary();
        options.folder = folder.path();
        options.arguments = {"--levels"};
        session = std::make_unique<GameSession>(options);
    }

    Level withFlagAt(int x) const
    {
        Level flagged = level;
        flagged.setBlock(x, flagY, LevelBlock("Flag", flagTileX, flagTileY, false, false));
        return flagged;
    }

    std::string playersFolder() const { return folder.file(".data/quillhop/levels"); }

    // The select as the game shows it, made here from the same files and
    // the progress the check expects.
    LevelSelect expectedSelect(const std::vector<LevelSet::Progress>& progress, LevelSet& set) const
    {
        set = LevelSet::read(folder.path(), playersFolder(), folder.file(".data/quillhop/Test.txt"));
        return LevelSelect(set, progress);
    }

    // Whether the row shows exactly `text` in the font, in `colour`: every
    // pixel of a glyph in it, and none around them.
    bool rowShows(const sf::Image& shot, const LevelSelect& select, std::size_t row, sf::Color colour) const
    {
        const LevelSelect::Layout where = select.layout(shot.getSize());
        const std::string& text = select.rows()[row].text;
        const int top = where.rowsTop + static_cast<int>(row - select.firstShownRow()) * where.rowHeight + 2 * where.scale;
        const int scale = where.scale;
        for (std::size_t index = 0; index < text.size(); ++index) {
            const sf::IntRect glyph = BitmapText::glyphRect(text[index]);
            for (int y = 0; y < BitmapText::glyphHeight * scale; ++y)
                for (int x = 0; x < BitmapText::glyphWidth * scale; ++x) {
                    const bool inked = fontPicture.getPixel(glyph.left + x / scale, glyph.top + y / scale).a > 127;
                    const int shotX = where.left + static_cast<int>(index) * BitmapText::glyphWidth * scale + x;
                    if (sameColour(shot.getPixel(shotX, top + y), colour) != inked)
                        return false;
                }
        }
        return true;
    }

    bool waitForRow(const LevelSelect& select, std::size_t row, sf::Color colour)
    {
        return waitForPicture([&](const sf::Image& shot) { return rowShows(shot, select, row, colour); });
    }

    static std::size_t rowOfLevel(const LevelSelect& select, std::size_t level)
    {
        for (std::size_t row = 0; row < select.rows().size(); ++row)
            if (select.rows()[row].level == level)
                return row;
        return select.rows().size();
    }

    bool flagShownAt(int cellX)
    {
        const sf::IntRect cell(cellX * cellSize + 8, flagY * cellSize + 8, cellSize - 16, cellSize - 16);
        return waitForPicture([&](const sf::Image& shot) {
            return allOfColour(shot, cell, tileColour(flagTileX, flagTileY));
        });
    }

    // Holds Right until the level says it is complete; the time it says, in updates.
    int runToTheFlag()
    {
        const size_t from = mark();
        session->pressKey(XK_Right);
        const bool finished = session->waitForOutput("Level complete in ", from);
        session->releaseKey(XK_Right);
        EXPECT_TRUE(finished) << session->output();
        EXPECT_TRUE(session->waitForOutput(" s", from));
        std::smatch found;
        const std::string said = session->output().substr(from);
        if (!std::regex_search(said, found, std::regex("Level complete in ([0-9]+)\\.([0-9]+) s")))
            return -1;
        // The line's hundredths, back to updates: the one count of updates that shows them.
        const int hundredths = std::stoi(found[1]) * 100 + std::stoi(found[2]);
        for (int updates = 1; updates < 100000; ++updates)
            if (LevelRun::seconds(updates) == std::string(found[1]) + "." + std::string(found[2]))
                return updates;
        ADD_FAILURE() << "no count of updates shows as " << hundredths;
        return -1;
    }

    // Clicks the middle of `text` in a dialog (its font twice the font's
    // pixels, in white), once the window shows it.
    void clickOnText(const std::string& text, bool tap)
    {
        constexpr int dialogScale = 2;
        std::optional<sf::Vector2i> at;
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return (at = findText(shot, fontPicture, text, dialogScale, sf::Color::White)).has_value();
        })) << "no " << text << " shows";
        const sf::Vector2i size = BitmapText::size(text, dialogScale);
        session->movePointer(at->x + size.x / 2, at->y + size.y / 2);
        clickWherePointed(tap);
    }

    sf::Image fontPicture;
};

TEST_F(LevelSelectEndToEndTest, PlaysTheLevelsInTurnAndComesBackToTheSelectWithTheBestTime)
{
    LevelSet set;
    const std::vector<LevelSet::Progress> nothingYet(2);
    const LevelSelect atFirst = expectedSelect(nothingYet, set);
    ASSERT_EQ(set.levels().size(), 2u);
    ASSERT_TRUE(waitForRow(atFirst, rowOfLevel(atFirst, 0), LevelSelect::chosenTextColor))
        << "the select does not show the first level chosen";
    ASSERT_TRUE(rowShows(lastShot, atFirst, rowOfLevel(atFirst, 1), LevelSelect::textColor));

    session->tapKey(XK_Return);
    ASSERT_TRUE(flagShownAt(firstFlagX)) << "Enter does not play the first level";
    const int firstTime = runToTheFlag();
    ASSERT_GT(firstTime, 0);

    size_t from = mark();
    session->tapKey(XK_Return);
    ASSERT_TRUE(flagShownAt(secondFlagX)) << "Enter after the finish does not play the second level";
    EXPECT_TRUE(allOfColour(lastShot, {firstFlagX * cellSize + 8, flagY * cellSize + 8, 16, 16}, sky));

    session->tapKey(XK_Escape);
    std::vector<LevelSet::Progress> made(2);
    made[0].bestUpdates = firstTime;
    LevelSelect afterwards = expectedSelect(made, set);
    afterwards.choose(1, {static_cast<unsigned>(columns * cellSize), static_cast<unsigned>(rows * cellSize)});
    ASSERT_TRUE(waitForRow(afterwards, rowOfLevel(afterwards, 0), LevelSelect::textColor))
        << "the select does not show the first level's best time, " << LevelRun::seconds(firstTime) << " s";
    EXPECT_TRUE(rowShows(lastShot, afterwards, rowOfLevel(afterwards, 1), LevelSelect::chosenTextColor))
        << "the level just left is the one chosen";
    EXPECT_EQ(session->output().find("Unsaved edits", from), std::string::npos) << "nothing was edited";

    // A tap on the first level's row plays it.
    const LevelSelect::Layout where = afterwards.layout(lastShot.getSize());
    const int rowMiddle = where.rowsTop + static_cast<int>(rowOfLevel(afterwards, 0)) * where.rowHeight + where.rowHeight / 2;
    // The select takes a click where its events say it was: no update to wait for.
    session->movePointer(where.left + 20, rowMiddle);
    session->tapButton(1);
    ASSERT_TRUE(flagShownAt(firstFlagX)) << "a tap on the row does not play it";
    from = mark();
    session->tapKey(XK_Escape);
    ASSERT_TRUE(waitForRow(afterwards, rowOfLevel(afterwards, 0), LevelSelect::chosenTextColor)) << session->output().substr(from);

    session->tapKey(XK_Escape);
    const std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

TEST_F(LevelSelectEndToEndTest, ALevelSavedIntoThePlayersFolderIsListedAndItsEditsAreKeptOnLeaving)
{
    LevelSet set;
    const LevelSelect atFirst = expectedSelect(std::vector<LevelSet::Progress>(2), set);
    ASSERT_TRUE(waitForRow(atFirst, rowOfLevel(atFirst, 0), LevelSelect::chosenTextColor));
    // The new level is the last row; a held click on it makes one.
    const LevelSelect::Layout where = atFirst.layout(lastShot.getSize());
    const int newRow = static_cast<int>(atFirst.rows().size()) - 1;
    ASSERT_TRUE(atFirst.rows()[newRow].newLevel);
    size_t from = mark();
    session->movePointer(where.left + 20, where.rowsTop + newRow * where.rowHeight + where.rowHeight / 2);
    session->pressButton(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    session->releaseButton(1);
    ASSERT_TRUE(session->waitForOutput("Created new level", from)) << session->output();

    pointAtCell(paintX, paintY);
    paintBlock(paintX, paintY);
    from = mark();
    session->tapKey(XK_s, {XK_Control_L});
    const std::string saved = playersFolder() + "/Level 1.txt";
    ASSERT_TRUE(session->waitForOutput("Saved level to " + saved, from)) << session->output();
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));

    // An edit after the save, then Escape: the question of the unsaved edits;
    // its Cancel (a tap) stays in the level with them.
    pointAtCell(paintX + 1, paintY);
    paintBlock(paintX + 1, paintY);
    from = mark();
    session->tapKey(XK_Escape);
    ASSERT_NO_FATAL_FAILURE(clickOnText("Cancel", true));
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return !boxOfColour(shot, dialogBackground)
            && tileMismatches(shot, tileset, paintX + 1, paintY, editorTileX, editorTileY) == 0;
    })) << "Cancel does not stay in the level";
    EXPECT_EQ(session->output().find("kept in ", from), std::string::npos) << session->output().substr(from);

    // Escape again, and Leave them (a held click): the edit is kept, and a line says where.
    session->tapKey(XK_Escape);
    // The button's, not the line above it that says "Leave them,".
    ASSERT_NO_FATAL_FAILURE(clickOnText("Leave them ", false));
    LevelSet withOwn;
    std::vector<LevelSet::Progress> progress(3);
    LevelSelect listed = expectedSelect(progress, withOwn);
    ASSERT_EQ(withOwn.levels().size(), 3u);
    EXPECT_EQ(withOwn.levels()[2].name, "Level 1");
    ASSERT_TRUE(waitForRow(listed, rowOfLevel(listed, 2), LevelSelect::textColor))
        << "the saved level is not listed";
    EXPECT_TRUE(session->waitForOutput("Unsaved edits of " + saved + " kept in ", from)) << session->output();
    EXPECT_EQ(countOf(session->output().substr(from), "Unsaved edits of "), 1) << session->output().substr(from);
    // Over the select too, in the warmer colour of a line about edits not saved.
    const sf::Color warm(255, 200, 90);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return findText(shot, fontPicture, "Unsaved edits of ", 2, warm)
            || findText(shot, fontPicture, "Unsaved edits of ", 1, warm);
    })) << "the line is not shown over the select";
}

TEST_F(LevelSelectEndToEndTest, ALevelSavedAsIntoThePlayersFolderIsListed)
{
    LevelSet set;
    const LevelSelect atFirst = expectedSelect(std::vector<LevelSet::Progress>(2), set);
    ASSERT_TRUE(waitForRow(atFirst, rowOfLevel(atFirst, 0), LevelSelect::chosenTextColor));
    session->tapKey(XK_Return);
    ASSERT_TRUE(flagShownAt(firstFlagX)) << "Enter does not play the first level";

    // Save As, its folder chosen from the list (a tap opens it, a held click
    // picks the player's levels), under the level's own name.
    session->tapKey(XK_s, {XK_Control_L, XK_Shift_L});
    ASSERT_TRUE(waitForPicture([](const sf::Image& shot) { return boxOfColour(shot, dialogBackground).has_value(); }))
        << "no Save As";
    ASSERT_NO_FATAL_FAILURE(clickOnText("the level's folder", true));
    ASSERT_NO_FATAL_FAILURE(clickOnText("your levels", false));
    const std::string saved = playersFolder() + "/First.txt";
    const size_t from = mark();
    session->tapKey(XK_Return);
    ASSERT_TRUE(session->waitForOutput("Saved level to " + saved, from)) << session->output().substr(from);
    ASSERT_TRUE(waitForPicture([](const sf::Image& shot) { return !boxOfColour(shot, dialogBackground); }))
        << "the dialog stayed";

    // Nothing is left to save: Escape goes straight back to the select, which lists it.
    session->tapKey(XK_Escape);
    LevelSet withOwn;
    LevelSelect listed = expectedSelect(std::vector<LevelSet::Progress>(3), withOwn);
    ASSERT_EQ(withOwn.levels().size(), 3u);
    EXPECT_EQ(withOwn.levels()[2].name, "First");
    EXPECT_TRUE(waitForRow(listed, rowOfLevel(listed, 2), LevelSelect::textColor))
        << "the level saved as is not listed";
    EXPECT_EQ(session->output().find("Unsaved edits", from), std::string::npos) << session->output().substr(from);
}

}
}
