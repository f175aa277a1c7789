#include "game/Settings.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"
#include "level/DurableFile.h"

#include <filesystem>
#include <iostream>
#include <sstream>

namespace {
// Far more than a file of a few `name=value` lines needs.
constexpr std::size_t largestFile = 64 * 1024;
}

Settings Settings::read(const std::string& fileName)
{
    Settings settings;
    std::string refusal;
    const std::optional<std::string> text = GuardedFile::readKept(fileName, largestFile, refusal);
    if (!text) {
        if (!refusal.empty())
            std::cout << "The settings in '" << EscapedText::of(fileName) << "' are not read: " << refusal << std::endl;
        return settings;
    }
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "grid=on")
            settings.showGrid = true;
        else if (line == "grid=off")
            settings.showGrid = false;
    }
    return settings;
}

std::string Settings::text() const
{
    return std::string("grid=") + (showGrid ? "on" : "off") + "\n";
}

bool Settings::write(const std::string& fileName) const
{
    // The settings' folder is the game's own (quillhop in the user's config folder).
    std::string reason = GuardedFile::prepareFolder(std::filesystem::path(fileName).parent_path().string(), 1);
    if (reason.empty()) {
        const DurableFile file = DurableFile::kept(fileName);
        if (file.replace(text()))
            return true;
        reason = file.failure();
    }
    std::cout << "Could not save the settings to '" << EscapedText::of(fileName) << "'" << std::endl
              << "Reason: " << reason << std::endl;
    return false;
}
