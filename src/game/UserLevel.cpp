#include "game/UserLevel.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

std::string UserLevel::folder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute())
        return (std::filesystem::path(dataHome) / "quillhop").string();
    const char* home = std::getenv("HOME");
    if (!home || *home == '\0')
        return std::string();
    return (std::filesystem::path(home) / ".local" / "share" / "quillhop").string();
}

std::string UserLevel::prepare(const std::string& folder, const std::string& bundledLevel)
{
    const std::filesystem::path level = std::filesystem::path(folder) / "Test.txt";
    std::error_code error;
    if (std::filesystem::exists(level, error))
        return level.string();
    std::filesystem::create_directories(folder, error);
    if (!error)
        std::filesystem::copy_file(bundledLevel, level, error);
    if (error)
        std::cerr << "Could not copy the bundled level '" << bundledLevel << "' to '" << level.string()
                  << "': " << error.message() << std::endl;
    return level.string();
}
