#include "game/GameFiles.h"

#include "framework/EscapedText.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {
bool isThere(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The first of the two that exists; the first when neither does, so that a
// message about a missing file names the place it was looked for first.
std::string firstThere(const std::filesystem::path& first, const std::string& folder, const std::string& name)
{
    if (folder.empty() || isThere(first))
        return first.string();
    const std::filesystem::path second = std::filesystem::path(folder) / name;
    return isThere(second) ? second.string() : first.string();
}
}

GameFiles::GameFiles(std::string installedData) : installedData(std::move(installedData))
{
}

GameFiles GameFiles::forLevel(const std::string& levelFile, std::string installedData)
{
    GameFiles files(std::move(installedData));
    files.levelFile = levelFile;
    files.chosenLevel = true;
    return files;
}

std::string GameFiles::savedMessage() const
{
    // The default's message names the file as it always has, typo included.
    return chosenLevel ? "Saved level to " + EscapedText::of(levelFile) : "Saved level to Text.txt";
}

std::string GameFiles::tileset(const std::string& name) const
{
    if (!chosenLevel || name.empty())
        return name;
    return firstThere(std::filesystem::path(levelFile).parent_path() / name, installedData, name);
}

std::string GameFiles::picture(const std::string& name) const
{
    return firstThere(name, installedData, name);
}
