#include "game/Settings.h"

#include "framework/EscapedText.h"
#include "level/DurableFile.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

Settings Settings::read(const std::string& fileName)
{
    Settings settings;
    std::ifstream in(fileName);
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
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    if (!error && DurableFile(fileName).replace(text()))
        return true;
    std::cout << "Could not save the settings to '" << EscapedText::of(fileName) << "'" << std::endl;
    return false;
}
