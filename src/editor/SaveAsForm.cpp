/*
 * Joins the chosen folder and the typed name into a path and checks it against the disk. A refusal
 * has to be ruled out before replaceQuestion, which takes `folder` as a valid index.
 */
#include "editor/SaveAsForm.h"

#include "editor/FormChecks.h"

#include <filesystem>
#include <system_error>

SaveAsForm::SaveAsForm(const LevelPlaces& places, const std::string& levelFile)
    : name(std::filesystem::path(levelFile).filename().string()), placesToSave(places.toSave())
{
}

std::optional<std::string> SaveAsForm::refusal() const
{
    if (const auto refused = FormChecks::nameRefusal(name))
        return refused;
    // Also catches an empty list, where even index 0 is out of range.
    if (folder >= placesToSave.size())
        return "There is no folder to save the level in";
    std::error_code error;
    // With `error` passed, a path that cannot be looked up counts as no folder instead of
    // throwing.
    if (std::filesystem::is_directory(path(), error))
        return "'" + FormChecks::levelFileName(name) + "' is a folder in " + placesToSave[folder].name;
    return std::nullopt;
}

std::string SaveAsForm::path() const
{
    if (folder >= placesToSave.size())
        return "";
    const std::string& in = placesToSave[folder].folder;
    const std::string file = FormChecks::levelFileName(name);
    // A file in "." keeps its bare name, without a "./" before it.
    return in == "." ? file : (std::filesystem::path(in) / file).string();
}

bool SaveAsForm::replaces() const
{
    std::error_code error;
    return std::filesystem::exists(path(), error);
}

std::string SaveAsForm::replaceQuestion() const
{
    return "'" + FormChecks::levelFileName(name) + "' is in " + placesToSave[folder].name + " already. Replace it?";
}
