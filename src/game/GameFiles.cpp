/*
 * Works out which path the game should use for a level, its tileset and its pictures; it checks
 * whether files exist but never opens one. `chosenLevel` and `installedTilesetFirst` decide where
 * tileset looks and in which order, and the factories, openedLevel and withLevel set them. An
 * empty `installedData` switches off every fallback to the installed folder.
 */
#include "game/GameFiles.h"

#include "framework/EscapedText.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {
bool isThere(const std::filesystem::path& path)
{
    // The overload with an error code doesn't throw: a path that can't be checked counts as not
    // there.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// `name` as the game finds it: at `own`, else in the installed folder (if
// any); `own` when neither has it, so that a message about a missing file
// names the place it was looked for first.
std::string ownElseInstalled(const std::filesystem::path& own, const std::string& installedData, const std::string& name)
{
    if (installedData.empty() || isThere(own))
        return own.string();
    const std::filesystem::path installed = std::filesystem::path(installedData) / name;
    return isThere(installed) ? installed.string() : own.string();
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

GameFiles GameFiles::forUserLevel(const std::string& levelFile, std::string installedData)
{
    GameFiles files = forLevel(levelFile, std::move(installedData));
    files.installedTilesetFirst = true;
    return files;
}

void GameFiles::openedLevel(const std::string& file)
{
    levelFile = file;
    chosenLevel = true;
    // Cleared so that a level opened after the player's own one looks beside itself first and no
    // longer counts as the bundled one.
    installedTilesetFirst = false;
    namedAs = " " + file;
}

GameFiles GameFiles::withLevel(const std::string& file, bool playersOwn) const
{
    // Works on a copy, so this object keeps its level, while the settings file and recovery folder
    // carry over.
    GameFiles files = *this;
    files.levelFile = file;
    files.chosenLevel = true;
    files.installedTilesetFirst = playersOwn;
    files.namedAs.clear();
    return files;
}

std::string GameFiles::savedMessage() const
{
    // The default's message names the file "Text.txt", typo included.
    return chosenLevel ? "Saved level to " + EscapedText::of(levelFile) : "Saved level to Text.txt";
}

std::string GameFiles::howToPlayWithoutALevel() const
{
    if (chosenLevel || installedData.empty() || isThere(levelFile))
        return std::string();
    return "To play, start quillhop --user-level (your own copy of the bundled level), quillhop --levels (the"
           " levels to play through, as the menu's Quillhop opens them) or quillhop LEVEL_FILE";
}

std::string GameFiles::tileset(const std::string& name) const
{
    // The default level's tileset is left relative to the current folder. An empty name stays
    // empty, since joining it would give the folder itself.
    if (!chosenLevel || name.empty())
        return name;
    // "maps/a.txt" and "t.png" give "maps/t.png"; an absolute name replaces the folder altogether.
    const std::filesystem::path besideTheLevel = std::filesystem::path(levelFile).parent_path() / name;
    if (installedTilesetFirst && !installedData.empty()) {
        const std::filesystem::path installed = std::filesystem::path(installedData) / name;
        return isThere(installed) ? installed.string() : besideTheLevel.string();
    }
    return ownElseInstalled(besideTheLevel, installedData, name);
}

std::string GameFiles::tilesetNameFrom(const std::string& otherLevel, const std::string& name) const
{
    namespace fs = std::filesystem;
    const fs::path found = tileset(name);
    if (name.empty() || !isThere(found))
        return name;
    // A copy that has opened the other level answers where the name would lead from there.
    GameFiles there = *this;
    there.openedLevel(otherLevel);
    std::error_code error;
    // Compares the files themselves, so two spellings of one path count as the same.
    if (fs::equivalent(found, there.tileset(name), error))
        return name;
    const fs::path from = fs::absolute(fs::path(otherLevel), error).parent_path();
    const fs::path to = fs::absolute(found, error);
    if (error)
        return name;
    // Works on the text of the paths, so both are made absolute and normal first. From /a/maps,
    // /a/tiles/t.png becomes ../tiles/t.png; an empty result means no relative path exists, as
    // between two Windows drives, and the absolute one is used.
    const fs::path relative = to.lexically_normal().lexically_relative(from.lexically_normal());
    return relative.empty() ? to.lexically_normal().string() : relative.string();
}

std::string GameFiles::picture(const std::string& name) const
{
    return ownElseInstalled(name, installedData, name);
}
