#pragma once

#include "editor/LevelPlaces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The New level dialog's content: a size, a folder and a name for its file,
// and a tileset that a level in that folder finds; what it refuses, and why.
class NewLevelForm {
public:
    explicit NewLevelForm(const LevelPlaces& places);

    const std::vector<LevelPlaces::Place>& folders() const { return placesToSave; }
    const std::vector<LevelPlaces::File>& tilesets() const { return tilesetsThere; }
    std::size_t folder() const { return chosenFolder; }
    // Another folder, and the tilesets a level there finds.
    void chooseFolder(std::size_t index);

    std::string width = "20";
    std::string height = "15";
    std::string name;
    std::size_t tileset = 0;

    // Why the level cannot be made as it stands; nothing when it can.
    std::optional<std::string> refusal() const;
    // What it makes, once there is no refusal.
    std::string path() const;
    int columns() const;
    int rows() const;
    // The tileset's name as the level file holds it.
    std::string tilesetName() const;

private:
    LevelPlaces places;
    std::vector<LevelPlaces::Place> placesToSave;
    std::vector<LevelPlaces::File> tilesetsThere;
    std::size_t chosenFolder = 0;
};
