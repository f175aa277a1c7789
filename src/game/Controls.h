#pragma once

#include <string>
#include <vector>

// Every key and gesture of the game, in one table: the usage text that
// --help prints is made from it, the palette's legend takes its short
// labels from it, and a test checks the README's table of controls against it.
struct Control {
    std::string keys; // as the README's first column and --help name them
    std::string what;
    std::string paletteLabel = ""; // the palette's legend line, or none

    static const std::vector<Control>& all();
    // The table as the usage text's lines, the keys in a column of their own.
    static std::string usageText();
};
