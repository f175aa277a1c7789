#pragma once

#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

// The one channel for the game's answers to its user: a line said is
// printed on the terminal's stream, a line and a flush, and kept for the
// window to show, so that a maker who started the game from a desktop menu
// learns of a failed save as well as one who reads a terminal.
class Announcer {
public:
    explicit Announcer(std::ostream& out = std::cout) : out(out) {}
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // Prints `line` and keeps it to be shown; a line holding line ends is
    // printed whole and shown as the lines it holds.
    void say(const std::string& line);
    // For what stays on the terminal alone (a held brush's line per cell).
    std::ostream& terminal() { return out; }

    // The lines said since the last take, oldest first: the newest
    // `keptLines` of them, as no window shows more at once.
    std::vector<std::string> takeShown();
    static constexpr std::size_t keptLines = 8;

private:
    std::ostream& out;
    std::vector<std::string> shown;
};
