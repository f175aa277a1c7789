/*
 * Finds the user's base folders: each named lookup hands its variable and its default to of(),
 * which reads the environment afresh on every call and creates no folder.
 */
#include "framework/XdgFolder.h"

#include <cstdlib>
#include <filesystem>

std::string XdgFolder::data()
{
    return of("XDG_DATA_HOME", ".local/share");
}

std::string XdgFolder::config()
{
    return of("XDG_CONFIG_HOME", ".config");
}

std::string XdgFolder::state()
{
    return of("XDG_STATE_HOME", ".local/state");
}

std::string XdgFolder::of(const char* variable, const char* belowHome)
{
    // A relative path is to be ignored, as the rules say.
    const char* chosen = std::getenv(variable);
    if (chosen && std::filesystem::path(chosen).is_absolute())
        return chosen;
    const char* home = std::getenv("HOME");
    if (!home || *home == '\0')
        return std::string();
    // With HOME=/home/u, config() gives /home/u/.config.
    return (std::filesystem::path(home) / belowHome).string();
}
