// The level select's rows, keys and clicks, without a window: what each row
// says, which rows the arrows stop on, what Enter, Escape and a click ask,
// and the rows kept in view in a window too short for them all.

#include "game/LevelSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using What = LevelSelect::Choice::What;

// Most calls below pass this size, and the layout's font scale and row counts depend on it.
const sf::Vector2u window(640, 480);

// The file is only the name with .txt added and nothing is written to disk, so tests of rows, keys
// and clicks need no folder. A target is a count of updates, not seconds.
LevelSet::Entry entry(const std::string& name, LevelSet::Kind kind, std::optional<int> target = std::nullopt)
{
    return {name, name + ".txt", kind, target};
}

// Two bundled levels and one of the player's, read from a folder of them.
LevelSelect threeLevels(LevelSet& set)
{
    // The set goes into the caller's variable, which is declared before the select and so outlives
    // it. A new entry here moves the row numbers that the tests of rows, keys and clicks count on.
    set = LevelSet({entry("Test", LevelSet::Kind::Bundled, 100), entry("Meadow", LevelSet::Kind::Bundled, 726),
        entry("Cave", LevelSet::Kind::Players)});
    // One blank progress for each of the three entries.
    return LevelSelect(set, std::vector<LevelSet::Progress>(3));
}

TEST(LevelSelectRows, SayTheNameTheBestTheTargetAndTheGemsInColumns)
{
    struct Case {
        const char* what;
        std::optional<int> target;
        LevelSet::Progress progress;
        std::string text;
    };
    // The name fills 20 characters, the best and the target 10 each, and the gems come last, with
    // no spaces after the last filled column. An update counts as 16 ms, so 726 updates are 11.616
    // s, shown as 11.62 s. A missing best shows as a dash, a missing target stays blank, and a
    // level of 0 gems has no gems text.
    const std::vector<Case> cases = {
        {"nothing yet", std::nullopt, {}, "Meadow              -"},
        {"a target", 726, {}, "Meadow              -         11.62 s"},
        {"a best and a target", 726, {700, std::nullopt, 0}, "Meadow              11.20 s   11.62 s"},
        {"gems, none kept yet", 726, {std::nullopt, std::nullopt, 4}, "Meadow              -         11.62 s   - of 4"},
        {"gems kept", std::nullopt, {800, 3, 4}, "Meadow              12.80 s             3 of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LevelSelect::levelText(entry("Meadow", LevelSet::Kind::Bundled, c.target), c.progress), c.text);
    }
    EXPECT_EQ(LevelSelect::headingText("Levels"), "Levels              best      target    gems");
    const std::string longName(40, 'x');
    // Of the 40 letters 19 are kept, so that a space still parts the name from the dash of the
    // best column at index 20.
    EXPECT_EQ(LevelSelect::levelText(entry(longName, LevelSet::Kind::Players), {}).substr(0, 21),
        std::string(19, 'x') + " -")
        << "a long name is cut short of the columns";
}

TEST(LevelSelectRows, HeadTheBundledLevelsAndThePlayersAndEndWithANewLevel)
{
    LevelSet set;
    const LevelSelect select = threeLevels(set);
    std::vector<std::string> starts;
    // The first word is enough to tell the rows apart, whatever columns follow it. In a row
    // without a space, find gives npos and substr takes the whole text.
    for (const LevelSelect::Row& row : select.rows())
        starts.push_back(row.text.substr(0, row.text.find(' ')));
    EXPECT_EQ(starts, (std::vector<std::string>{"Levels", "Test", "Meadow", "Your", "Cave", "New"}));
    EXPECT_EQ(select.chosenRow(), 1u) << "the first level is chosen";
    EXPECT_TRUE(select.rows().back().newLevel);

    // The bundled heading goes when there are no bundled levels, but the player's heading stays,
    // so the new level is row 1 and the only row that can be chosen.
    const LevelSelect empty(LevelSet(), {});
    ASSERT_EQ(empty.rows().size(), 2u) << "without levels: the player's heading and a new level";
    EXPECT_EQ(empty.chosenRow(), 1u);
}

TEST(LevelSelectKeys, MoveOverTheHeadingsStopAtTheEndsAndChoose)
{
    LevelSet set;
    LevelSelect select = threeLevels(set);
    // The row counts headings and the level does not: with headings at rows 0 and 3, row 2 is
    // level 1 and row 4 is level 2.
    struct Step {
        sf::Keyboard::Key key;
        std::size_t row;
        What what;
        std::size_t level;
    };
    // The steps share one select, so each starts on the row the step before left. A step put in or
    // taken out changes what the later ones must expect.
    const std::vector<Step> steps = {
        {sf::Keyboard::Up, 1, What::Nothing, 0},      // at the top already: the heading is no stop
        {sf::Keyboard::Down, 2, What::Nothing, 0},
        {sf::Keyboard::Enter, 2, What::Play, 1},
        {sf::Keyboard::Down, 4, What::Nothing, 0},    // over "Your levels"
        {sf::Keyboard::Enter, 4, What::Play, 2},
        {sf::Keyboard::Down, 5, What::Nothing, 0},
        {sf::Keyboard::Down, 5, What::Nothing, 0},    // the end
        {sf::Keyboard::Enter, 5, What::NewLevel, 0},
        {sf::Keyboard::Home, 1, What::Nothing, 0},
        {sf::Keyboard::End, 5, What::Nothing, 0},
        {sf::Keyboard::Up, 4, What::Nothing, 0},
        {sf::Keyboard::Space, 4, What::Nothing, 0},
        {sf::Keyboard::Escape, 4, What::Quit, 0},
    };
    for (std::size_t index = 0; index < steps.size(); ++index) {
        SCOPED_TRACE(index);
        const LevelSelect::Choice choice = select.handleKey(steps[index].key, window);
        EXPECT_EQ(select.chosenRow(), steps[index].row);
        EXPECT_EQ(choice.what, steps[index].what);
        // The level has a meaning only when the choice is to play; the 0 in the other steps is a
        // filler and is not compared.
        if (choice.what == What::Play) {
            EXPECT_EQ(choice.level, steps[index].level);
        }
    }
}

TEST(LevelSelectMouse, PlaysTheRowAPressAndItsReleaseAreOn)
{
    LevelSet set;
    LevelSelect select = threeLevels(set);
    const LevelSelect::Layout where = select.layout(window);
    // A point 10 pixels into the row and half way down it. It counts from the first row shown,
    // which equals the row's own number only while the list is not scrolled; these six rows fit
    // the window.
    const auto middleOf = [&](int row) {
        return sf::Vector2i(where.left + 10, where.rowsTop + row * where.rowHeight + where.rowHeight / 2);
    };
    EXPECT_EQ(select.rowAt(middleOf(0), window), std::nullopt) << "a heading";
    EXPECT_EQ(select.rowAt(middleOf(2), window), 2u);
    EXPECT_EQ(select.rowAt({where.left - 20, middleOf(2).y}, window), std::nullopt) << "beside the rows";
    EXPECT_EQ(select.rowAt(middleOf(9), window), std::nullopt) << "below the rows";

    // A click takes two calls: the press chooses the row, and the release asks to play only if it
    // is on that same row.
    select.press(middleOf(2), window);
    EXPECT_EQ(select.chosenRow(), 2u) << "a press chooses";
    const LevelSelect::Choice played = select.release(middleOf(2), window);
    EXPECT_EQ(played.what, What::Play);
    EXPECT_EQ(played.level, 1u);

    // The release on row 5 also ends the press. The second release there therefore finds no press
    // to complete, and row 4 stays chosen.
    select.press(middleOf(4), window);
    EXPECT_EQ(select.release(middleOf(5), window).what, What::Nothing) << "released on another row";
    EXPECT_EQ(select.release(middleOf(5), window).what, What::Nothing) << "a release without a press";
    select.press(middleOf(0), window);
    EXPECT_EQ(select.release(middleOf(0), window).what, What::Nothing);
    EXPECT_EQ(select.chosenRow(), 4u) << "a press on a heading chooses nothing";
}

TEST(LevelSelectLayout, ShowsTheChosenRowInAShortWindowAndFitsTheFontToTheWidth)
{
    // Forty bundled levels with their heading, the player's heading and the new level's row make
    // 43 rows, more than this window can show, so the list has to scroll.
    std::vector<LevelSet::Entry> entries;
    for (int index = 0; index < 40; ++index)
        entries.push_back(entry("Level " + std::to_string(index), LevelSet::Kind::Bundled));
    const LevelSet set(entries);
    LevelSelect select(set, std::vector<LevelSet::Progress>(40));
    const LevelSelect::Layout where = select.layout(window);
    ASSERT_LT(where.shownRows, 40);
    EXPECT_EQ(where.scale, 2);
    EXPECT_GE(where.rowsTop + where.shownRows * where.rowHeight, 0);
    // At least 16 pixels stay free below the last row shown.
    EXPECT_LE(where.rowsTop + where.shownRows * where.rowHeight, static_cast<int>(window.y) - 16);
    select.handleKey(sf::Keyboard::End, window);
    EXPECT_EQ(select.chosenRow(), select.rows().size() - 1);
    EXPECT_EQ(select.firstShownRow() + static_cast<std::size_t>(where.shownRows), select.rows().size())
        << "the last row at the bottom";
    // Home chooses row 1, since row 0 is a heading, yet the view must go back to row 0 or the
    // heading could no longer be seen.
    select.handleKey(sf::Keyboard::Home, window);
    EXPECT_EQ(select.firstShownRow(), 0u) << "the first row with its heading above it";
    select.choose(20, window);
    // The rows in view run from the first shown up to, but not including, the first shown plus the
    // count shown.
    EXPECT_GE(select.chosenRow(), select.firstShownRow());
    EXPECT_LT(select.chosenRow(), select.firstShownRow() + static_cast<std::size_t>(where.shownRows));
    // Twice the width keeps the scale at 2, so the added height goes to more rows and not to
    // larger letters.
    EXPECT_EQ(select.layout({1280, 960}).scale, 2);
    EXPECT_GT(select.layout({1280, 960}).shownRows, where.shownRows) << "a taller window shows more";
    EXPECT_EQ(select.layout({320, 240}).scale, 1) << "a narrow window takes the small font";
}

} // namespace
