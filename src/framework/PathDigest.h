#pragma once

#include <string>

// A short name for a long path, the same on every run and every machine, for
// files kept on a level's behalf (its recovery, its best runs) to be named by
// the level file's path, which may hold any character.
class PathDigest {
public:
    // FNV-1a of the path's bytes, as sixteen hex digits.
    static std::string of(const std::string& path);
};
