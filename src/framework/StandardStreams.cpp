#include "framework/StandardStreams.h"

#include "framework/EscapingLines.h"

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
