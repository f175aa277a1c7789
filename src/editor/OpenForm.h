#pragma once

#include "editor/LevelPlaces.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The Open dialog's content: the levels of the places it offers, one of
// them chosen or a path typed; what it refuses, and why.
class OpenForm {
public:
    explicit OpenForm(const std::vector<LevelPlaces::Place>& places);

    const std::vector<LevelPlaces::File>& levels() const { return listed; }
    std::optional<std::size_t> chosen;
    std::string typed; // a path, which goes before the choice

    std::optional<std::string> refusal() const;
    std::string path() const;

private:
    std::vector<LevelPlaces::File> listed;
};
