#include "game/WindowTitle.h"

#include "framework/EscapedText.h"

#include <filesystem>

std::string WindowTitle::of(const std::string& levelFile, bool bundledLevel, bool edited, bool unsaved)
{
    if (bundledLevel && !edited && !unsaved)
        return program;
    // A name from outside: no control byte of it reaches the window manager.
    const std::string name = EscapedText::of(std::filesystem::path(levelFile).filename().string());
    return name + (unsaved ? " *" : "") + " - " + program;
}
