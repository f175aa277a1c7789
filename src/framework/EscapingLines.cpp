#include "framework/EscapingLines.h"

#include "framework/EscapedText.h"

EscapingLines::~EscapingLines()
{
    passOn();
}

EscapingLines::int_type EscapingLines::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char character = traits_type::to_char_type(c);
    if (character != '\n') {
        line.push_back(character);
        return c;
    }
    passOn();
    to.sputc('\n');
    to.pubsync();
    return c;
}

int EscapingLines::sync()
{
    // A line cut at a flush could split a letter of several bytes: it waits for its end.
    return to.pubsync();
}

void EscapingLines::passOn()
{
    if (line.empty())
        return;
    const std::string shown = EscapedText::of(line);
    to.sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
    line.clear();
}
