#pragma once

// The game run as an ordinary user, for the checks of what such a user may
// and may not do (a read-only file, a folder that may not be written): the
// checks' own user when they do not run as root, else one made for them
// with useradd, the game started through runuser.

#include "harness/GameSession.h"
#include "scratch/TempDir.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace e2e {

struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

// The user made for the checks, kept for later runs.
extern const char* const ordinaryUserName;

// A system program by name: root's PATH may lack the sbin folders.
std::string systemProgram(const std::string& name);

class OrdinaryUserGame {
public:
    // Finds or makes the user and readies the game for it; empty when
    // ready, else why the checks that need it are to be skipped.
    std::string prepare(const std::string& game);
    const OrdinaryUser& user() const { return *found; }
    // Starts the game as that user: through runuser when the checks run as root.
    void startAs(GameSession::Options& options);

private:
    // The build may lie where the user may not look (under /root, say), so
    // the game and any library preloaded into it (the sanitized run's) are
    // copied to a folder everyone may read.
    void copyTheGame(const std::string& game);

    std::optional<OrdinaryUser> found;
    std::string runuser; // empty: the game runs as the checks' own user
    TempDir programs;
    TempDir runtime; // the game's XDG_RUNTIME_DIR, the user's
    std::vector<std::pair<std::string, std::string>> environment;
};

}
