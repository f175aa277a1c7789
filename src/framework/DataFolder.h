#pragma once

#include <string>

// The installed game's own files (share/quillhop beside bin/), found from
// where the running program is, so that an install under any prefix works.
class DataFolder {
public:
    // For the running program (/proc/self/exe); empty when not installed.
    static std::string installed();
    // prefix/share/quillhop for prefix/bin/PROGRAM, if that folder exists; else empty.
    static std::string forExecutable(const std::string& executable);
};
