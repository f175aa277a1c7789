#pragma once

#include "editor/LevelPlaces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The Save As dialog's content: a folder (the level's own first) and a
// name; what it refuses, and whether the save would replace a file, which
// the dialog asks about first.
class SaveAsForm {
public:
    // `name` starts as the level file's own name.
    SaveAsForm(const LevelPlaces& places, const std::string& levelFile);

    const std::vector<LevelPlaces::Place>& folders() const { return placesToSave; }
    std::size_t folder = 0;
    std::string name;

    std::optional<std::string> refusal() const;
    std::string path() const;
    // A file is there already, which the save would replace.
    bool replaces() const;
    // The question asked before it does.
    std::string replaceQuestion() const;

private:
    std::vector<LevelPlaces::Place> placesToSave;
};
