/*
 * Reads a level file with plain system calls; after a read error, every later read returns 0.
 */
#include "level/FileSource.h"

#include <cerrno>

#include <unistd.h>

FileSource::FileSource(const std::string& path) : FileSource(GuardedFile::openNamed(path))
{
}

FileSource::FileSource(GuardedFile::Opened opened) : file(std::move(opened))
{
    // A negative size would become huge in the cast, so the hint stays 0.
    if (file.isOpen() && file.size() > 0)
        size = static_cast<std::size_t>(file.size());
}

std::size_t FileSource::read(char* to, std::size_t room)
{
    if (!file.isOpen() || broken || room == 0)
        return 0;
    for (;;) {
        const ssize_t got = ::read(file.fileDescriptor(), to, room);
        // May be fewer bytes than `room`; 0 is the file's end, which failed() tells from an error.
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR) {
            // Such as a disk that stops answering.
            broken = true;
            return 0;
        }
    }
}
