#pragma once

#include <string>

// What the player chose that is kept from one start to the next, in a small
// file of `name=value` lines in the game's own folder of the user's config
// folder. A missing or unreadable file is the defaults, and so is one that
// is no regular file of the user's (a link, a pipe), with a line saying so;
// a line it does not know is left out.
struct Settings {
    bool showGrid = false; // the grid and the outline of what a click changes

    static Settings read(const std::string& fileName);
    // Crash-safe, making the folder first; false (and lines saying so and why) when it can't.
    bool write(const std::string& fileName) const;
    std::string text() const;
};
