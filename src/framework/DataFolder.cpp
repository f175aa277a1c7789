/*
 * Climbs two folders from the program's resolved path, so /usr/bin/PROGRAM leads to
 * /usr/share/games/quillhop.
 */
#include "framework/DataFolder.h"

#include <filesystem>
#include <system_error>

std::string DataFolder::installed()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : forExecutable(self.string());
}

std::string DataFolder::forExecutable(const std::string& executable)
{
    const std::filesystem::path folder
        = std::filesystem::path(executable).parent_path().parent_path() / "share" / "games" / "quillhop";
    // Taking the error here makes a failed lookup count as no folder instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}
