/*
 * Reads and writes the player's settings as lines of text. read starts from the defaults and
 * changes only what a recognised line names, so a short or partly damaged file still gives usable
 * settings. text leaves out most values that are at their default and relies on read to supply
 * them, so a changed default would alter what existing files mean. write puts out what text
 * builds.
 */
#include "game/Settings.h"

#include "framework/EscapedText.h"
#include "framework/GuardedFile.h"
#include "level/DurableFile.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {
// Far more than a file of a few `name=value` lines needs.
constexpr std::size_t largestFile = 64 * 1024;

// "1280x800": a width and a height of at least one pixel and at most the largest side.
std::optional<sf::Vector2u> sizeOf(const std::string& text)
{
    unsigned width = 0;
    unsigned height = 0;
    const char* const end = text.data() + text.size();
    const auto [afterWidth, widthError] = std::from_chars(text.data(), end, width);
    // The end is checked before the character is looked at. In "1280x800" the width stops at the
    // x, and a text with no digits or too large a number is an error.
    if (widthError != std::errc() || afterWidth == end || *afterWidth != 'x')
        return std::nullopt;
    const auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, height);
    // The height must use up the rest, so "1280x800 " with a trailing space is refused.
    if (heightError != std::errc() || afterHeight != end)
        return std::nullopt;
    const auto fits = [](unsigned side) { return side >= 1 && side <= Settings::largestWindowSide; };
    if (!fits(width) || !fits(height))
        return std::nullopt;
    return sf::Vector2u(width, height);
}

// Shared by read and text, so the two cannot drift apart.
const std::string windowKey = "window=";
}

Settings Settings::read(const std::string& fileName)
{
    Settings settings;
    std::string refusal;
    const std::optional<std::string> text = GuardedFile::readKept(fileName, largestFile, refusal);
    if (!text) {
        // An empty refusal means there is nothing to report, and the defaults are returned
        // silently.
        if (!refusal.empty())
            std::cout << "The settings in '" << EscapedText::of(fileName) << "' are not read: " << refusal << std::endl;
        return settings;
    }
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        // getline takes off only the line feed; a carriage return left by a Windows line ending
        // would make every comparison below fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines must match in full, and when a setting appears twice the later line wins.
        if (line == "grid=on")
            settings.showGrid = true;
        else if (line == "grid=off")
            settings.showGrid = false;
        else if (line.rfind(windowKey, 0) == 0) {
            // A size that does not parse leaves windowSize as it was, so the defaults or an
            // earlier valid line stand.
            if (const auto size = sizeOf(line.substr(windowKey.size())))
                settings.windowSize = size;
        } else if (line == "maximized=on")
            settings.maximized = true;
        else if (line == "maximized=off")
            settings.maximized = false;
        else if (line == "overview=on")
            settings.showOverview = true;
        else if (line == "overview=off")
            settings.showOverview = false;
    }
    return settings;
}

std::string Settings::text() const
{
    // The grid is written whether on or off; the lines after it appear only when they differ from
    // the defaults.
    std::string text = std::string("grid=") + (showGrid ? "on" : "off") + "\n";
    if (windowSize)
        text += windowKey + std::to_string(windowSize->x) + "x" + std::to_string(windowSize->y) + "\n";
    if (maximized)
        text += "maximized=on\n";
    if (showOverview)
        text += "overview=on\n";
    return text;
}

bool Settings::write(const std::string& fileName) const
{
    // The settings' folder is the game's own (quillhop in the user's config folder).
    std::string reason = GuardedFile::prepareFolder(std::filesystem::path(fileName).parent_path().string(), 1);
    // An empty reason means the folder is ready. Otherwise the file is not touched, and the
    // folder's reason is the one printed.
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
