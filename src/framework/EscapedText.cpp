#include "framework/EscapedText.h"

#include <cstddef>

namespace {

// The length of the valid UTF-8 sequence starting at `at` that is not a C1
// control, or 0 when the byte there is to be escaped.
std::size_t printableLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return lead < 0x20 || lead == 0x7f ? 0 : 1;
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte, tighter after some leads
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        if (lead == 0xc2)
            low = 0xa0; // U+0080 to U+009F are the C1 controls
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0; // shorter forms of what two bytes say
        if (lead == 0xed)
            high = 0x9f; // the surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        if (lead == 0xf4)
            high = 0x8f; // past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf)
            return 0;
    return length;
}

}

std::string EscapedText::of(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = printableLength(text, at)) {
            shown.append(text.substr(at, length));
            at += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        // A C1 control is shown by both its bytes, as written.
        const bool c1 = byte == 0xc2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9f
            && static_cast<unsigned char>(text[at + 1]) >= 0x80;
        const std::size_t count = c1 ? 2 : 1;
        for (std::size_t i = 0; i < count; ++i) {
            const auto escaped = static_cast<unsigned char>(text[at + i]);
            shown += "\\x";
            shown += digits[escaped >> 4];
            shown += digits[escaped & 0xf];
        }
        at += count;
    }
    return shown;
}
