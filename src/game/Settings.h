#pragma once

#include <string>

// What the player chose that is kept from one start to the next, in a small
// file of `name=value` lines in the user's config folder. A missing or
// unreadable file is the defaults; a line it does not know is left out.
struct Settings {
    bool showGrid = false; // the grid and the outline of what a click changes

    static Settings read(const std::string& fileName);
    // Crash-safe, making the folder first; false (and a line saying so) when it can't.
    bool write(const std::string& fileName) const;
    std::string text() const;
};
