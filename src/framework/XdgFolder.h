#pragma once

#include <string>

// The folders the XDG base directory rules give a user's own files: the
// variable's folder when it holds an absolute path, else the default below
// $HOME; empty without either.
class XdgFolder {
public:
    // $XDG_DATA_HOME, else ~/.local/share: what the user makes (their level).
    static std::string data();
    // $XDG_CONFIG_HOME, else ~/.config: settings.
    static std::string config();
    // $XDG_STATE_HOME, else ~/.local/state: what the program keeps for the user between runs.
    static std::string state();

    static std::string of(const char* variable, const char* belowHome);
};
