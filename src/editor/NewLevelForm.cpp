/*
 * Holds what the New level dialog shows and turns it into a path, a size and a tileset name. The
 * tileset index points into the list of the chosen folder, so chooseFolder replaces the list and
 * sets the index together. refusal goes through the fields in order and gives the first reason
 * found; the getters check little themselves, so it has to be asked before them.
 */
#include "editor/NewLevelForm.h"

#include "editor/FormChecks.h"

#include <filesystem>
#include <system_error>

NewLevelForm::NewLevelForm(const LevelPlaces& places) : places(places), placesToSave(places.toSave())
{
    chooseFolder(0);
}

void NewLevelForm::chooseFolder(std::size_t index)
{
    if (index >= placesToSave.size())
        return;
    chosenFolder = index;
    // The name is taken before the list is replaced, as the old index means nothing in the new
    // one: "b.png", second here, may be first there.
    const std::string before = tilesetName();
    tilesetsThere = places.tilesetsFor(placesToSave[index].folder);
    // The tileset chosen stays chosen where the folder has one of its name.
    tileset = 0;
    for (std::size_t i = 0; i < tilesetsThere.size(); ++i)
        if (tilesetsThere[i].name == before)
            tileset = i;
}

std::optional<std::string> NewLevelForm::refusal() const
{
    if (const auto refused = FormChecks::sideRefusal(width, "width"))
        return refused;
    if (const auto refused = FormChecks::sideRefusal(height, "height"))
        return refused;
    if (const auto refused = FormChecks::nameRefusal(name))
        return refused;
    // Tested before the tilesets, whose line reads placesToSave[chosenFolder]: with no folders
    // that index is out of range.
    if (placesToSave.empty())
        return "There is no folder to make the level in";
    if (tilesetsThere.empty())
        return "There is no tileset in " + placesToSave[chosenFolder].name + " or installed";
    std::error_code error;
    // A new level never takes the place of a file: that is Save As's to ask.
    if (std::filesystem::exists(path(), error))
        return "'" + FormChecks::levelFileName(name) + "' is in " + placesToSave[chosenFolder].name
            + " already: open it, or give another name";
    return std::nullopt;
}

std::string NewLevelForm::path() const
{
    if (placesToSave.empty())
        return "";
    const std::string folder = placesToSave[chosenFolder].folder;
    const std::string file = FormChecks::levelFileName(name);
    return folder == "." ? file : (std::filesystem::path(folder) / file).string();
}

int NewLevelForm::columns() const
{
    return FormChecks::side(width);
}

int NewLevelForm::rows() const
{
    return FormChecks::side(height);
}

std::string NewLevelForm::tilesetName() const
{
    return tileset < tilesetsThere.size() ? tilesetsThere[tileset].name : "";
}
