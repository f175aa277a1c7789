#pragma once

#include <string>

// The installed game's own files (share/games/quillhop beside the program's
// folder, bin/ or games/), found from where the running program is, so that an
// install under any prefix works. They are kept apart from share/quillhop,
// where ~/.local/share/quillhop is the user's own level's folder: an install
// into ~/.local must never write the files the game writes for its user.
class DataFolder {
public:
    // For the running program (/proc/self/exe); empty when not installed.
    static std::string installed();
    // prefix/share/games/quillhop for prefix/bin/PROGRAM, if that folder exists; else empty.
    static std::string forExecutable(const std::string& executable);
};
