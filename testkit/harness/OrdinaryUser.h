#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

// A user without root's powers, for the checks about what an ordinary user
// may do (save a level, build a package): run as root, as CI runs, they make
// one with useradd and run as it with runuser.
struct OrdinaryUser {
    static const char* const name; // quillhop-player

    uid_t uid;
    gid_t gid;

    // The checks' own user, made the first time it is needed and kept for
    // later runs; none, with `whyNot` saying why, where it cannot be made.
    static std::optional<OrdinaryUser> made(std::string& whyNot);
    // A system program by its full path, or empty: root's PATH may lack the sbin folders.
    static std::string systemProgram(const std::string& program);
};
