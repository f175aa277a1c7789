/*
 * Works out the game's folder under the XDG data folder and puts a level file there when none
 * exists. File operations report through an error code, and the level's path is returned whether
 * or not the copy succeeded.
 */
#include "game/UserLevel.h"

#include "framework/EscapedText.h"
#include "framework/XdgFolder.h"

#include <filesystem>
#include <iostream>
#include <system_error>

std::string UserLevel::folder()
{
    const std::string data = XdgFolder::data();
    if (data.empty())
        return data;
    return (std::filesystem::path(data) / "quillhop").string();
}

std::string UserLevel::prepare(const std::string& folder, const std::string& bundledLevel)
{
    const std::filesystem::path level = std::filesystem::path(folder) / "Test.txt";
    std::error_code error;
    if (std::filesystem::exists(level, error))
        return level.string();
    // A folder that already exists is no error here, so it still gets its copy; a real failure
    // skips the copy and is the one reported.
    std::filesystem::create_directories(folder, error);
    if (!error)
        std::filesystem::copy_file(bundledLevel, level, error);
    if (error)
        std::cerr << "Could not copy the bundled level '" << EscapedText::of(bundledLevel) << "' to '"
                  << EscapedText::of(level.string())
                  << "': " << error.message() << std::endl;
    return level.string();
}
