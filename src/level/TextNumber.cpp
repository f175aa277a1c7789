#include "level/TextNumber.h"

#include <climits>
#include <cstdint>

namespace {

// The white space of the "C" locale, which std::stoi skips.
bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}

std::optional<int> textToInt(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && isSpace(*at))
        ++at;
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '+' || *at == '-'))
        ++at;
    const char* const firstDigit = at;
    // Stops growing just past the int range, so any number of digits is safe.
    constexpr std::int64_t tooLarge = std::int64_t{INT_MAX} + 2;
    std::int64_t magnitude = 0;
    for (; at != end && isDigit(*at); ++at)
        if (magnitude < tooLarge)
            magnitude = magnitude * 10 + (*at - '0');
    if (at == firstDigit)
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}
