#include "game/Controls.h"

#include "framework/CommandLine.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

namespace {

// The first column of the README's table of controls, with the backticks of
// its key names taken off.
std::set<std::string> readmeControls()
{
    std::istringstream readme(readFile(sourceDir() + "/README.md"));
    std::set<std::string> keys;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line == "## Controls") {
            inTable = true;
            continue;
        }
        if (inTable && line.rfind("## ", 0) == 0)
            break;
        if (!inTable || line.rfind("| ", 0) != 0 || line.rfind("| input", 0) == 0 || line.rfind("|---", 0) == 0)
            continue;
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        // What happens without a key (falling out) is told in parentheses.
        if (cell.rfind("(", 0) != 0)
            keys.insert(cell);
    }
    return keys;
}

TEST(Controls, TheReadmeListsEveryControlOfTheTableAndNoOther)
{
    std::set<std::string> table;
    for (const Control& control : Control::all())
        EXPECT_TRUE(table.insert(control.keys).second) << "listed twice: " << control.keys;
    const std::set<std::string> readme = readmeControls();
    for (const std::string& keys : table)
        EXPECT_EQ(readme.count(keys), 1u) << "the README's controls do not list: " << keys;
    for (const std::string& keys : readme)
        EXPECT_EQ(table.count(keys), 1u) << "the README lists a control the game does not have: " << keys;
}

// The terms of the manual page's CONTROLS: the ".B" line after each ".TP".
std::set<std::string> manualControls()
{
    std::istringstream page(readFile(sourceDir() + "/docs/quillhop.6.in"));
    std::set<std::string> terms;
    bool inControls = false;
    bool term = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".SH ", 0) == 0)
            inControls = line == ".SH CONTROLS";
        if (inControls && term && line.rfind(".B ", 0) == 0)
            terms.insert(line.substr(3));
        term = line == ".TP";
    }
    return terms;
}

TEST(Controls, TheManualPageDescribesEveryControlOfTheTableAndNoOther)
{
    std::set<std::string> table;
    for (const Control& control : Control::all())
        table.insert(control.keys);
    EXPECT_EQ(manualControls(), table);
}

TEST(Controls, TheUsageNamesEveryControlWithWhatItDoes)
{
    const std::string usage = CommandLine::usage();
    const std::size_t controls = usage.find("\nControls:\n");
    ASSERT_NE(controls, std::string::npos);
    for (const Control& control : Control::all()) {
        SCOPED_TRACE(control.keys);
        // At the start of a line, the keys of a row, then what it does on
        // that line (short keys) or the next (long ones).
        const std::size_t beside = usage.find("\n  " + control.keys + " ", controls);
        const std::size_t above = usage.find("\n  " + control.keys + "\n", controls);
        const std::size_t at = std::min(beside, above);
        ASSERT_NE(at, std::string::npos);
        const std::string firstWord = control.what.substr(0, control.what.find(' '));
        const std::size_t lineEnd = usage.find('\n', at + 1);
        const std::size_t end = beside < above ? lineEnd : usage.find('\n', lineEnd + 1);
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
    EXPECT_NE(usage.find("  1 2 3 4              the brush: block, platform, decoration, eraser\n"), std::string::npos);
}

} // namespace
