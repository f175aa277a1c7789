#include "framework/StandardStreams.h"

#include "framework/EscapedText.h"

#include <SFML/System/Err.hpp>

#include <csignal>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

void StandardStreams::prepare()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) >= 0)
            continue;
        // The lowest free number: the one closed, as the ones below it are open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

void StandardStreams::escapeLibraryErrors()
{
    // Lives as long as the process: SFML may still write from a destructor at exit.
    static EscapingLines escaping(*std::cerr.rdbuf());
    sf::err().rdbuf(&escaping);
}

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
