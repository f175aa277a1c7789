#pragma once

// The game run as an ordinary user, for the checks of what such a user may
// and may not do (a read-only file, a folder that may not be written): the
// checks' own user when they do not run as root, else the one OrdinaryUser
// makes, the game started through runuser. What the game and the libraries
// it loads keep for their user (the settings, the recovery, PulseAudio's
// client folder) goes to folders of the user's own, not into the game's
// folder, whose names the checks look at.

#include "harness/GameSession.h"
#include "harness/OrdinaryUser.h"
#include "scratch/TempDir.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class OrdinaryUserGame {
public:
    // Finds or makes the user and readies the game and the folders for it;
    // empty when ready, else why the checks that need it are to be skipped.
    std::string prepare(const std::string& game);
    const OrdinaryUser& user() const { return *found; }
    // The user's home for the game: its XDG_CONFIG_HOME is ".config" in it,
    // its XDG_STATE_HOME ".local/state".
    const TempDir& home() const { return homeFolder; }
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
    TempDir homeFolder;
    TempDir runtime; // the game's XDG_RUNTIME_DIR, the user's
    std::vector<std::pair<std::string, std::string>> environment;
};

}
