#pragma once

#include "editor/LevelPlaces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The level properties dialog's content: the info line and the tileset,
// the one the level names first among those it may name.
class PropertiesForm {
public:
    PropertiesForm(std::string infoLine, const std::string& tilesetName, std::vector<LevelPlaces::File> tilesets);

    std::string info;
    std::size_t tileset = 0;
    const std::vector<LevelPlaces::File>& tilesets() const { return choices; }

    std::optional<std::string> refusal() const;
    std::string tilesetName() const;

private:
    std::vector<LevelPlaces::File> choices;
};
