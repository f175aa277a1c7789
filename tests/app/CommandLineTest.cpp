/*
 * Feeds argument lists to CommandLine::parse and compares the result with tables of expected
 * actions and fields, one row per command line. Each row is parsed from scratch, so rows don't
 * depend on each other and a new form of the command needs only a new row. Two of the tables stop
 * at the action when it isn't Play, while the mute table compares its fields on every row. The
 * help and version texts are checked by fragments, which leaves the rest of their wording free to
 * change.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

// The arguments quoted, for the trace of a failed case.
std::string wordsOf(const std::vector<std::string>& arguments)
{
    // The quotes keep an empty argument or one with spaces visible: {"a.txt", "--help"} gives
    // 'a.txt' '--help' with a trailing space, and an empty list gives an empty string.
    std::string words;
    for (const std::string& argument : arguments)
        words += "'" + argument + "' ";
    return words;
}

TEST(CommandLine, ParsesEachFormOfTheCommand)
{
    // levelFile and userLevel count only in rows that expect Play; in the others they just fill
    // the aggregate.
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string levelFile;
        bool userLevel;
    };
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
        SCOPED_TRACE(wordsOf(c.arguments));
        const CommandLine command = CommandLine::parse(c.arguments);
        EXPECT_EQ(command.action, c.action);
        // A refused command line must carry a text in problem, whatever its wording; its other
        // fields are left unchecked.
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

// Kept::Offer is what parse gives when neither option is there. Repeating --recover is accepted,
// but mixing it with --discard-recovery is a misuse in either order. After "--" the word --recover
// is a level file and leaves kept at Offer.
TEST(CommandLine, TheKeptEditsOptionsGoWithEveryWayOfNamingTheLevel)
{
    using Kept = CommandLine::Kept;
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        Kept kept;
        std::string levelFile;
        bool userLevel;
    };
    const std::vector<Case> cases = {
        {{}, Action::Play, Kept::Offer, "", false},
        {{"--recover"}, Action::Play, Kept::Recover, "", false},
        {{"--recover", "cave.txt"}, Action::Play, Kept::Recover, "cave.txt", false},
        {{"cave.txt", "--recover"}, Action::Play, Kept::Recover, "cave.txt", false},
        {{"--recover", "--user-level"}, Action::Play, Kept::Recover, "", true},
        {{"--discard-recovery"}, Action::Play, Kept::Discard, "", false},
        {{"--discard-recovery", "cave.txt"}, Action::Play, Kept::Discard, "cave.txt", false},
        {{"--recover", "--recover"}, Action::Play, Kept::Recover, "", false},
        {{"--recover", "--discard-recovery"}, Action::Misuse, Kept::Offer, "", false},
        {{"--discard-recovery", "--recover"}, Action::Misuse, Kept::Offer, "", false},
        {{"--", "--recover"}, Action::Play, Kept::Offer, "--recover", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wordsOf(c.arguments));
        const CommandLine command = CommandLine::parse(c.arguments);
        EXPECT_EQ(command.action, c.action);
        // The kept value in the two Misuse rows is therefore never compared.
        if (c.action != Action::Play)
            continue;
        EXPECT_EQ(command.kept, c.kept);
        EXPECT_EQ(command.levelFile, c.levelFile);
        EXPECT_EQ(command.userLevel, c.userLevel);
    }
}

TEST(CommandLine, UsageNamesTheFormsAndTheControls)
{
    const std::string usage = CommandLine::usage();
    for (const char* word : {"usage: quillhop [LEVEL_FILE]", "--user-level", "--recover", "--discard-recovery", "--help", "--version", "Control+S",
             "Control+Z", "Space", "left mouse button", "right mouse button", "Tab", "middle mouse button"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with "quillhop ".
    EXPECT_EQ(CommandLine::version().rfind("quillhop ", 0), 0u);
    EXPECT_EQ(CommandLine::version().back(), '\n');
}

}

namespace {

// The fields are compared for the Misuse row too: "--mute=yes" must leave muted false and
// levelFile empty.
TEST(CommandLine, MuteGoesWithAnyLevelAndNamesNoFile)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandLine::Action action;
        bool muted;
        std::string levelFile;
    };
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
        // front() must not be called on an empty list, which the first row has.
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.muted, c.muted);
        EXPECT_EQ(command.levelFile, c.levelFile);
    }
    // The newline, two spaces and trailing space tie the match to an indented usage line that
    // starts with --mute; a mention in running text would not satisfy it.
    EXPECT_NE(CommandLine::usage().find("\n  --mute "), std::string::npos);
}

} // namespace
