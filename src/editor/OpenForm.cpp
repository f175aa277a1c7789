/*
 * Gathers the levels of the given places once, in their order, and answers with the typed path or
 * else the chosen level's; refusal and path put the typed one first alike, so they speak of the
 * same file.
 */
#include "editor/OpenForm.h"

#include <filesystem>
#include <system_error>

OpenForm::OpenForm(const std::vector<LevelPlaces::Place>& places)
{
    for (const LevelPlaces::Place& place : places)
        for (LevelPlaces::File& level : LevelPlaces::levelsIn(place))
            listed.push_back(std::move(level));
}

std::optional<std::string> OpenForm::refusal() const
{
    if (!typed.empty()) {
        std::error_code error;
        // A folder is no regular file either, so without this test it would get the line below.
        if (std::filesystem::is_directory(typed, error))
            return "'" + typed + "' is a folder: type the level file's path";
        if (!std::filesystem::is_regular_file(typed, error))
            return "There is no level file '" + typed + "'";
        return std::nullopt;
    }
    if (!chosen || *chosen >= listed.size())
        return "Choose a level, or type its path";
    return std::nullopt;
}

std::string OpenForm::path() const
{
    if (!typed.empty())
        return typed;
    return chosen && *chosen < listed.size() ? listed[*chosen].path : "";
}
