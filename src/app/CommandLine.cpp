/*
 * Turns the program's arguments into one CommandLine value and builds the help and version texts
 * as strings, printing nothing itself. A single left-to-right pass fills in the fields, then
 * checks after the loop reject options that don't go together, so their order doesn't matter. Any
 * failure comes back as a value with action Misuse and a problem text, so a caller has to look at
 * action before the other fields.
 */
#include "app/CommandLine.h"

#include "game/Controls.h"

#include <utility>

namespace {
// Starts from a fresh CommandLine, so options read before the mistake are dropped and the other
// fields keep their defaults.
CommandLine misuse(std::string problem)
{
    CommandLine command;
    command.action = CommandLine::Action::Misuse;
    command.problem = std::move(problem);
    return command;
}
}

CommandLine CommandLine::parse(const std::vector<std::string>& arguments)
{
    CommandLine command;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-" is too short to be an option and is taken as a level file. After "--", so is
        // everything else: "-- -x.txt" opens "-x.txt", and a second "--" is a file name too.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption && argument == "--") {
            optionsEnded = true;
        } else if (isOption && (argument == "--help" || argument == "-h")) {
            // Returns at once, so later arguments are never looked at: "--help --bogus" gives
            // help, while "--bogus --help" is misuse.
            command.action = Action::Help;
            return command;
        } else if (isOption && argument == "--version") {
            command.action = Action::Version;
            return command;
        } else if (isOption && argument == "--user-level") {
            command.userLevel = true;
        } else if (isOption && argument == "--levels") {
            command.levels = true;
        } else if (isOption && (argument == "--recover" || argument == "--discard-recovery")) {
            const Kept kept = argument == "--recover" ? Kept::Recover : Kept::Discard;
            // Offer means neither option has been seen yet. Repeating the same one is accepted;
            // only the opposite one is refused.
            if (command.kept != Kept::Offer && command.kept != kept)
                return misuse("--recover and --discard-recovery do opposite things: give one");
            command.kept = kept;
        } else if (isOption && argument == "--mute") {
            command.muted = true;
        } else if (isOption) {
            return misuse("unknown option '" + argument + "'");
        } else if (!command.levelFile.empty()) {
            return misuse("one level file at a time");
        } else {
            command.levelFile = argument;
        }
    }
    if (command.userLevel && !command.levelFile.empty())
        return misuse("--user-level opens your own level: give no level file with it");
    if (command.levels && (command.userLevel || !command.levelFile.empty()))
        return misuse("--levels starts on the level select: give no level with it");
    // The kept edits belong to one level, and the level select starts without one.
    if (command.levels && command.kept != Kept::Offer)
        return misuse("--levels starts on the level select: open a level's kept edits with its own command line");
    return command;
}

std::string CommandLine::usage()
{
    // The std::string comes first so that + joins text; two plain literals or pointers can't be
    // added.
    return std::string("usage: quillhop [LEVEL_FILE]\n"
           "       quillhop --user-level\n"
           "       quillhop --levels\n"
           "       quillhop --recover | --discard-recovery [LEVEL_FILE | --user-level]\n"
           "       quillhop --help | --version\n"
           "\n"
           "Plays and edits LEVEL_FILE (Test.txt in the current folder if none is\n"
           "given; Control+S creates a file that does not exist yet). The tileset it\n"
           "names is looked up in the level file's folder.\n"
           "\n"
           "  --user-level  your own level, $XDG_DATA_HOME/quillhop/Test.txt\n"
           "                (~/.local/share/quillhop/), copied from the bundled level\n"
           "                on its first start and never overwritten after\n"
           "  --levels      the level select: the bundled levels in order, your own\n"
           "                levels in $XDG_DATA_HOME/quillhop/levels/ and a new level\n"
           "  --recover     open the level with the unsaved edits of an earlier run,\n"
           "                kept in $XDG_STATE_HOME/quillhop/ (~/.local/state/quillhop/)\n"
           "                when it ended without Control+S; Control+Z takes them back\n"
           "  --discard-recovery\n"
           "                drop those kept edits\n"
           "  --mute        start with the sound off (M turns it on)\n"
           "  --help        print this text\n"
           "  --version     print the version\n"
           "\n"
           "Controls:\n")
        + Control::usageText();
}

std::string CommandLine::version()
{
    return std::string("quillhop ") + QUILLHOP_VERSION + "\n";
}
