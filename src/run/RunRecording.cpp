/*
 * Turns a run's inputs into run-length words and back. Writing groups neighbouring updates whose
 * packed bytes are equal; reading checks each word before expanding it, and gives nothing at the
 * first one that is malformed or would go past the count asked for. Both directions use the same
 * limit on a repeat, so the reader takes any repeat the writer makes.
 */
#include "run/RunRecording.h"

#include <cstdio>
#include <sstream>

namespace {
// Longer runs of one byte are told in several words, so a count always fits.
constexpr long longestRepeat = 1000000;
}

std::string RunRecording::inputsText() const
{
    std::string text;
    std::size_t at = 0;
    while (at < inputs.size()) {
        const std::uint8_t byte = inputs[at].packed();
        std::size_t same = 1;
        while (at + same < inputs.size() && same < longestRepeat && inputs[at + same].packed() == byte)
            ++same;
        char word[24];
        if (same == 1)
            std::snprintf(word, sizeof word, "%02x", static_cast<unsigned>(byte));
        else
            std::snprintf(word, sizeof word, "%02x*%zu", static_cast<unsigned>(byte), same);
        text += (text.empty() ? "" : " ") + std::string(word);
        at += same;
    }
    return text;
}

std::optional<std::vector<RunInput>> RunRecording::inputsFromText(const std::string& text, std::size_t count)
{
    std::vector<RunInput> inputs;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        const std::size_t star = word.find('*');
        const std::string byte = word.substr(0, star);
        if (byte.size() != 2 || byte.find_first_not_of("0123456789abcdef") != std::string::npos)
            return std::nullopt;
        long repeats = 1;
        if (star != std::string::npos) {
            const std::string digits = word.substr(star + 1);
            // Seven digits are enough for longestRepeat and few enough that std::stol can't
            // overflow.
            if (digits.empty() || digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            repeats = std::stol(digits);
            if (repeats < 1 || repeats > longestRepeat)
                return std::nullopt;
        }
        // Checked before inserting, so the size never passes count and the unsigned subtraction
        // can't wrap: with a count of 5, "09*3" leaves 2, and "00*3" after it is refused.
        if (static_cast<std::size_t>(repeats) > count - inputs.size())
            return std::nullopt;
        const RunInput input = RunInput::unpacked(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
        inputs.insert(inputs.end(), static_cast<std::size_t>(repeats), input);
    }
    if (inputs.size() != count)
        return std::nullopt;
    return inputs;
}
