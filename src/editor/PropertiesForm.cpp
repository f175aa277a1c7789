#include "editor/PropertiesForm.h"

#include "editor/FormChecks.h"

#include <utility>

PropertiesForm::PropertiesForm(
    std::string infoLine, const std::string& tilesetName, std::vector<LevelPlaces::File> tilesets)
    : info(std::move(infoLine)), choices(std::move(tilesets))
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].name == tilesetName)
            tileset = i;
    // A name the level holds but no picture answers stays a choice, so that
    // looking at the properties changes nothing.
    if (!tilesetName.empty() && (choices.empty() || choices[tileset].name != tilesetName)) {
        choices.insert(choices.begin(), LevelPlaces::File{tilesetName + " (not found)", tilesetName, tilesetName});
        tileset = 0;
    }
}

std::optional<std::string> PropertiesForm::refusal() const
{
    return FormChecks::lineRefusal(info, "info line");
}

std::string PropertiesForm::tilesetName() const
{
    return tileset < choices.size() ? choices[tileset].name : "";
}
