#pragma once

#include "recovery/RecoveryChoice.h"

#include <string>
#include <vector>

// What the program was asked to do on its command line: play a level (the
// default one, a file, or the user's own), or print its usage or version.
class CommandLine {
public:
    enum class Action { Play, Help, Version, Misuse };

    // The arguments after the program's name.
    static CommandLine parse(const std::vector<std::string>& arguments);
    static std::string usage();
    static std::string version();

    Action action = Action::Play;
    std::string levelFile; // empty: Test.txt in the current folder
    bool userLevel = false;
    bool levels = false;   // --levels: the level select, and the set of levels
    using Kept = RecoveryChoice;
    Kept kept = Kept::Offer; // --recover, --discard-recovery
    bool muted = false;    // --mute: the sound starts off
    std::string problem;   // what was wrong, for Misuse
};
