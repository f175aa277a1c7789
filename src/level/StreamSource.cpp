#include "level/StreamSource.h"

#include <algorithm>
#include <streambuf>

std::size_t StreamSource::read(char* to, std::size_t room)
{
    using Traits = std::istream::traits_type;
    std::streambuf* const buffer = in.rdbuf();
    if (ended || !buffer)
        return 0;
    std::size_t got = 0;
    try {
        while (got < room) {
            // sgetc refills the buffer when it is empty, and that is where a
            // failing device throws; what it holds then comes without one.
            if (Traits::eq_int_type(buffer->sgetc(), Traits::eof())) {
                ended = true;
                break;
            }
            const std::streamsize ready = buffer->in_avail();
            if (ready > 0) {
                const auto wanted = static_cast<std::streamsize>(std::min<std::size_t>(room - got, static_cast<std::size_t>(ready)));
                got += static_cast<std::size_t>(buffer->sgetn(to + got, wanted));
            } else {
                // A buffer that hands out one character at a time.
                to[got++] = Traits::to_char_type(buffer->sbumpc());
            }
        }
    } catch (...) {
        // std::getline takes any exception of the buffer for a failure of the stream.
        ended = true;
        broken = true;
    }
    return got;
}
