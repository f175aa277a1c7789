/*
 * Reads a file through one descriptor, held for the object's lifetime, straight into the caller's
 * buffer.
 */
#include "level/FileSource.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileSource::FileSource(const std::string& path) : descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && status.st_size > 0)
        size = static_cast<std::size_t>(status.st_size);
}

FileSource::~FileSource()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

std::size_t FileSource::read(char* to, std::size_t room)
{
    // An unopened file gives 0 without failed() turning true; only isOpen() tells it from an empty
    // one.
    if (descriptor < 0 || broken || room == 0)
        return 0;
    for (;;) {
        const ssize_t got = ::read(descriptor, to, room);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // EINTR means a signal came before any byte was read, so repeating the call loses nothing.
        if (errno != EINTR) {
            // Such as a folder given as the level, or a disk that stops answering.
            broken = true;
            return 0;
        }
    }
}
