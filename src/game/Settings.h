#pragma once

#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>

// What the player chose that is kept from one start to the next, in a small
// file of `name=value` lines in the game's own folder of the user's config
// folder. A missing or unreadable file is the defaults, and so is one that
// is no regular file of the user's (a link, a pipe), with a line saying so;
// a line it does not know is left out.
struct Settings {
    // The largest window size read back: past any screen there is.
    static constexpr unsigned largestWindowSide = 16384;

    bool showGrid = false; // the grid and the outline of what a click changes
    // The window's size when it was last neither maximised nor full screen,
    // once it has been resized; none opens the first size. Written only
    // once there is one, so a game never resized writes what it always did.
    std::optional<sf::Vector2u> windowSize;
    bool maximized = false; // the window was maximised when the game ended
    bool showOverview = false; // the overview of the whole level

    static Settings read(const std::string& fileName);
    // Crash-safe, making the folder first; false (and lines saying so and why) when it can't.
    bool write(const std::string& fileName) const;
    std::string text() const;
};
