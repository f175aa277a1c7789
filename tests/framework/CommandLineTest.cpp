/*
 * Checks how CommandLine::parse turns a list of words into an action with its settings, and that
 * the usage and version texts carry certain words. The parse tests walk tables, with a fresh parse
 * for each row, so no row depends on another. The lists start at the first argument, without the
 * program's own name.
 */
#include "framework/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ParsesEachFormOfTheCommand)
{
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string levelFile;
        bool userLevel;
    };
    // Order matters: "--version --bogus" is Version, but "--bogus --help" is Misuse. A single file
    // name settles nothing yet, so "a.txt --help" is still Help.
    const std::vector<Case> cases = {
        {{}, Action::Play, "", false},
        {{"levels/cave.txt"}, Action::Play, "levels/cave.txt", false},
        {{"/abs/Test.txt"}, Action::Play, "/abs/Test.txt", false},
        {{"-"}, Action::Play, "-", false},                     // a file named "-"
        {{"--", "--help"}, Action::Play, "--help", false},      // after "--", names are files
        {{"--user-level"}, Action::Play, "", true},
        {{"--help"}, Action::Help, "", false},
        {{"-h"}, Action::Help, "", false},
        {{"--version"}, Action::Version, "", false},
        {{"a.txt", "--help"}, Action::Help, "", false},
        {{"--version", "--bogus"}, Action::Version, "", false}, // the first word that decides wins
        {{"--bogus"}, Action::Misuse, "", false},
        {{"-x"}, Action::Misuse, "", false},
        {{"--help=yes"}, Action::Misuse, "", false},
        {{"--bogus", "--help"}, Action::Misuse, "", false},
        {{"a.txt", "b.txt"}, Action::Misuse, "", false},
        {{"--", "a.txt", "b.txt"}, Action::Misuse, "", false},
        {{"--user-level", "a.txt"}, Action::Misuse, "", false},
        {{"a.txt", "--user-level"}, Action::Misuse, "", false},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& argument : c.arguments)
            words += "'" + argument + "' ";
        SCOPED_TRACE(words);
        const CommandLine command = CommandLine::parse(c.arguments);
        EXPECT_EQ(command.action, c.action);
        // For Misuse the row's levelFile and userLevel are not compared; a problem must be given,
        // but its wording is left open.
        if (c.action == Action::Misuse) {
            EXPECT_FALSE(command.problem.empty());
            continue;
        }
        if (c.action == Action::Play) {
            EXPECT_EQ(command.levelFile, c.levelFile);
            EXPECT_EQ(command.userLevel, c.userLevel);
        }
    }
}

TEST(CommandLine, UsageNamesTheFormsAndTheControls)
{
    const std::string usage = CommandLine::usage();
    for (const char* word : {"usage: quillhop [LEVEL_FILE]", "--user-level", "--help", "--version", "Control+S",
             "Control+Z", "Space", "left mouse button", "right mouse button", "Tab", "middle mouse button"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // A search with rfind from position 0 can match only at the start, so 0 means the text begins
    // with these words.
    EXPECT_EQ(CommandLine::version().rfind("quillhop ", 0), 0u);
    EXPECT_EQ(CommandLine::version().back(), '\n');
}

}

namespace {

TEST(CommandLine, MuteGoesWithAnyLevelAndNamesNoFile)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandLine::Action action;
        bool muted;
        std::string levelFile;
    };
    // Here all three results are compared in every row, so "--mute=yes" must also leave muted
    // false and levelFile empty.
    const std::vector<Case> cases = {
        {{}, CommandLine::Action::Play, false, ""},
        {{"--mute"}, CommandLine::Action::Play, true, ""},
        {{"--mute", "a.txt"}, CommandLine::Action::Play, true, "a.txt"},
        {{"a.txt", "--mute"}, CommandLine::Action::Play, true, "a.txt"},
        {{"--mute", "--user-level"}, CommandLine::Action::Play, true, ""},
        {{"--", "--mute"}, CommandLine::Action::Play, false, "--mute"},
        {{"--mute=yes"}, CommandLine::Action::Misuse, false, ""},
    };
    for (const Case& c : cases) {
        const CommandLine command = CommandLine::parse(c.arguments);
        // The first row has no arguments, and front() on an empty vector is undefined.
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.muted, c.muted);
        EXPECT_EQ(command.levelFile, c.levelFile);
    }
    // The line break and the spaces around it require the option to have a usage line of its own;
    // a mention inside a sentence would not match.
    EXPECT_NE(CommandLine::usage().find("\n  --mute "), std::string::npos);
}

} // namespace
