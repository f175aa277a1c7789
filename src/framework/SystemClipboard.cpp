#include "framework/SystemClipboard.h"

#include <SFML/System/String.hpp>
#include <SFML/Window/Clipboard.hpp>

#include <algorithm>
#include <chrono>

namespace {
// How long the clipboard's owner has for its answer and for each part of it.
constexpr std::chrono::milliseconds patience{2000};
}

void SystemClipboard::put(const std::string& text)
{
    // sf::String::fromUtf8 takes 6 to 11 ms a megabyte, most of a frame; a
    // level text is nearly always ASCII, whose bytes are its code points,
    // widened straight into the string (each copy of a megabyte as UTF-32 is
    // 4 MB of fresh pages, 2 to 3 ms).
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        sf::Clipboard::setString(sf::String::fromUtf32(text.begin(), text.end()));
    else
        sf::Clipboard::setString(sf::String::fromUtf8(text.begin(), text.end()));
}

ClipboardReader::Result SystemClipboard::read(int cancel)
{
    return ClipboardReader::read(patience, longestRead, cancel);
}
