/*
 * Holds the table of controls, Control::all(), against the texts that repeat it: the README, the
 * manual page and the command line's usage. Two small parsers turn the README's table and the
 * manual's CONTROLS section into plain strings, which tests compare with the rows' keys, what and
 * paletteLabel. Another test runs key presses through every row's chord, so that two rows cannot
 * take the same press. The tests share no state, and each reads its text afresh.
 */
#include "game/Controls.h"

#include "app/CommandLine.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A cell of a table without the backticks of its names.
std::string plain(std::string cell)
{
    cell.erase(std::remove(cell.begin(), cell.end(), '`'), cell.end());
    return cell;
}

// The rows of the README's table of controls, each its input, what it does
// and its line in the palette's legend.
std::vector<std::vector<std::string>> readmeControls()
{
    std::istringstream readme(readFile(sourceDir() + "/README.md"));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line == "## Controls") {
            inTable = true;
            continue;
        }
        // A deeper heading such as "### Mouse" does not end the section, since its third character
        // is not a space.
        if (inTable && line.rfind("## ", 0) == 0)
            break;
        if (!inTable || line.rfind("| ", 0) != 0 || line.rfind("| input", 0) == 0 || line.rfind("|---", 0) == 0)
            continue;
        std::vector<std::string> cells;
        // Starts past the leading bar and closes a cell at each later one, so "| a | b |" gives
        // "a" and "b". An empty cell is kept as "", which holds the later columns in place.
        for (std::size_t at = 1; at < line.size();) {
            const std::size_t end = line.find('|', at);
            if (end == std::string::npos)
                break;
            std::string cell = line.substr(at, end - at);
            const std::size_t first = cell.find_first_not_of(' ');
            // A cell of blanks only has no first character, and substr would throw on npos.
            cell = first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
            cells.push_back(plain(cell));
            at = end + 1;
        }
        // What happens without a key (falling out) is told in parentheses.
        if (!cells.empty() && cells.front().rfind("(", 0) != 0)
            rows.push_back(cells);
    }
    return rows;
}

TEST(Controls, TheReadmesTableIsTheGamesRowForRowInEveryColumn)
{
    std::set<std::string> keys;
    std::vector<std::vector<std::string>> table;
    for (const Control& control : Control::all()) {
        EXPECT_TRUE(keys.insert(control.keys).second) << "listed twice: " << control.keys;
        table.push_back({control.keys, control.what, control.paletteLabel});
    }
    // Vectors compare in order, so a moved row or an extra column fails as well as a changed word.
    EXPECT_EQ(readmeControls(), table);
}

// The manual page's CONTROLS: each ".TP" paragraph's term (the ".B" line
// after it) and its text, the font requests and escapes taken off.
std::vector<std::pair<std::string, std::string>> manualControls()
{
    std::istringstream page(readFile(sourceDir() + "/docs/quillhop.6.in"));
    std::vector<std::pair<std::string, std::string>> controls;
    bool inControls = false;
    bool term = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH ", 0) == 0)
            inControls = line == ".SH CONTROLS";
        // A section heading counts as an end too, so a ".TP" from before CONTROLS leaves no term
        // pending.
        const bool paragraphEnds = line.rfind(".TP", 0) == 0 || line.rfind(".SS", 0) == 0 || line.rfind(".SH", 0) == 0
            || line.rfind(".PP", 0) == 0;
        if (!inControls || paragraphEnds) {
            term = line == ".TP";
            continue;
        }
        // Only the first ".B" after ".TP" is a term; later ones are emphasised words of the text.
        // The term is stored as written, without the replacements below.
        if (term && line.rfind(".B ", 0) == 0) {
            controls.push_back({line.substr(3), ""});
            term = false;
            continue;
        }
        // Text ahead of the first term belongs to no control.
        if (controls.empty())
            continue;
        std::string words = line;
        // ".B Platform" and ".BR Platform ." as the words they show.
        if (line.rfind(".B ", 0) == 0 || line.rfind(".I ", 0) == 0) {
            words = line.substr(3);
        } else if (line.rfind(".BR ", 0) == 0 || line.rfind(".IR ", 0) == 0 || line.rfind(".RB ", 0) == 0) {
            // These requests set their arguments without spaces between them: "Platform ." is
            // shown as "Platform.".
            words = line.substr(4);
            words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
        }
        for (const auto& [escape, shown] : {std::pair<std::string, std::string>{"\\(mu", "x"}, {"\\-", "-"}})
            for (std::size_t at = words.find(escape); at != std::string::npos; at = words.find(escape, at))
                words.replace(at, escape.size(), shown);
        std::string& text = controls.back().second;
        text += (text.empty() ? "" : " ") + words;
    }
    return controls;
}

TEST(Controls, TheManualPageTellsEveryControlOfTheTableWhatItDoesAndNoOther)
{
    std::set<std::string> table;
    std::set<std::string> manual;
    const std::vector<std::pair<std::string, std::string>> paragraphs = manualControls();
    for (const auto& [term, text] : paragraphs)
        manual.insert(term);
    for (const Control& control : Control::all()) {
        table.insert(control.keys);
        SCOPED_TRACE(control.keys);
        const auto paragraph = std::find_if(paragraphs.begin(), paragraphs.end(),
            [&](const auto& found) { return found.first == control.keys; });
        // Not skipped silently: the comparison of the two sets at the end reports the missing
        // term.
        if (paragraph == paragraphs.end())
            continue;
        // Its first sentence is what the table says, as a sentence.
        std::string sentence = control.what + ".";
        // The added full stop means there is a first character even if what is empty. The cast
        // matters because toupper is undefined for negative values.
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        // Only the beginning is compared, so the manual may say more after that sentence.
        EXPECT_EQ(paragraph->second.substr(0, sentence.size()), sentence);
    }
    EXPECT_EQ(manual, table);
}

// Every press with any of the modifiers a chord looks at.
std::vector<sf::Event::KeyEvent> everyPress()
{
    std::vector<sf::Event::KeyEvent> presses;
    for (int code = 0; code < sf::Keyboard::KeyCount; ++code)
        for (const bool control : {false, true})
            for (const bool shift : {false, true}) {
                // The braces zero the whole event, leaving alt and system false.
                sf::Event::KeyEvent key{};
                key.code = static_cast<sf::Keyboard::Key>(code);
                key.control = control;
                key.shift = shift;
                presses.push_back(key);
            }
    return presses;
}

TEST(Controls, AKeyPressIsOneActionsAtMostAndEveryActionWithKeysHasAHandler)
{
    const auto hasHandler = [](const Control& control) {
        return control.ofGame ? control.ofGame->handler != nullptr : control.ofEditor->handler != nullptr;
    };
    for (const Control& control : Control::all()) {
        SCOPED_TRACE(control.keys);
        // Exactly one of the two pointers is set; hasHandler relies on it when it turns to
        // ofEditor.
        EXPECT_NE(control.ofGame == nullptr, control.ofEditor == nullptr);
        // Holds both ways: a row without chord keys must have no handler either.
        EXPECT_EQ(!control.chord.keys.empty(), hasHandler(control));
    }
    for (const sf::Event::KeyEvent& key : everyPress()) {
        std::vector<std::string> taking;
        for (const Control& control : Control::all())
            if (control.chord.matches(key))
                taking.push_back(control.keys);
        EXPECT_LE(taking.size(), 1u) << "key " << key.code << (key.control ? " with Control" : "")
                                     << (key.shift ? " with Shift" : "") << " is " << ::testing::PrintToString(taking);
    }
}

TEST(Controls, TheUsageNamesEveryControlWithWhatItDoes)
{
    const std::string usage = CommandLine::usage();
    // Searches below start here, so keys mentioned earlier in the usage do not count.
    const std::size_t controls = usage.find("\nControls:\n");
    ASSERT_NE(controls, std::string::npos);
    for (const Control& control : Control::all()) {
        SCOPED_TRACE(control.keys);
        // At the start of a line, the keys of a row, then what it does on
        // that line (short keys) or the next (long ones).
        const std::size_t beside = usage.find("\n  " + control.keys + " ", controls);
        const std::size_t above = usage.find("\n  " + control.keys + "\n", controls);
        // npos is the largest value, so min picks whichever form was found, and stays npos only if
        // neither was.
        const std::size_t at = std::min(beside, above);
        ASSERT_NE(at, std::string::npos);
        const std::string firstWord = control.what.substr(0, control.what.find(' '));
        // at is the newline before the row, hence the + 1 to reach the row's own end.
        const std::size_t lineEnd = usage.find('\n', at + 1);
        const std::size_t end = beside < above ? lineEnd : usage.find('\n', lineEnd + 1);
        // A word that is nowhere gives npos, which is never below end, so that fails too.
        EXPECT_LT(usage.find(firstWord, at), end);
    }
    // No line of the usage is wider than a terminal.
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
}

TEST(Controls, TheBrushKeysComeFromTheKindsTable)
{
    const std::string usage = CommandLine::usage();
    // The row is matched with its spacing up to the newline, so a brush added, renamed or
    // reordered there fails, as does a changed column width.
    EXPECT_NE(usage.find("  1 2 3 4              the brush: block, platform, decoration, eraser\n"), std::string::npos);
}

} // namespace
