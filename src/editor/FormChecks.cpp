/*
 * Checks typed text and answers with a sentence when it is refused, or with nothing when it is
 * accepted. A check stops at the first rule broken, so a text that breaks several gets one
 * sentence.
 */
#include "editor/FormChecks.h"

#include <algorithm>

namespace {
constexpr std::size_t longestName = 255; // bytes, as a Linux file system names a file
const std::string levelExtension = ".txt";

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool hasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // A plain char may be signed: the bytes of UTF-8 letters would then be negative, compare
        // below 0x20 and count as control characters.
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}
}

std::optional<std::string> FormChecks::nameRefusal(const std::string& name)
{
    if (name.empty())
        return "Give the level a name";
    if (name.find('/') != std::string::npos)
        return "A name is one file's, without '/': choose its folder above";
    if (name == "." || name == "..")
        return "'" + name + "' is a folder's name, not a file's";
    if (hasControl(name))
        return "A name holds no control characters";
    // Measured with the ending added: a name of 251 bytes without it makes 255 and passes, one of
    // 252 is refused.
    if (levelFileName(name).size() > longestName)
        return "A name is at most " + std::to_string(longestName) + " bytes long, \".txt\" included";
    return std::nullopt;
}

std::string FormChecks::levelFileName(const std::string& name)
{
    return endsWith(name, levelExtension) ? name : name + levelExtension;
}

std::optional<std::string> FormChecks::sideRefusal(const std::string& text, const std::string& side)
{
    const std::string range = "from 1 to " + std::to_string(largestSide);
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // More than five digits is past the largest side whatever they are, and
    // would not fit the number they are read into.
    if (!digits || text.size() > 5)
        return "The " + side + " is a whole number " + range + " (cells)";
    const int value = std::stoi(text);
    // Leading zeros pass within the five digits, so 00064 is read as 64; 0 and 4097 are refused
    // here.
    if (value < 1 || value > largestSide)
        return "The " + side + " is " + range + " cells, not " + text;
    return std::nullopt;
}

int FormChecks::side(const std::string& text)
{
    // Zero stands for refused text, as no accepted side is 0.
    return sideRefusal(text, "side") ? 0 : std::stoi(text);
}

std::optional<std::string> FormChecks::lineRefusal(const std::string& line, const std::string& what)
{
    if (hasControl(line))
        return "The " + what + " is one line, without control characters";
    return std::nullopt;
}
