#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

// Replaces a file so that a crash or a power cut at any moment leaves either
// the old file or the whole new one: the new bytes go to a temporary file in
// the same folder, are put on disk, and only then take the old file's name.
// It knows nothing of what the bytes mean.
class DurableFile {
public:
    // The few system calls a replacement makes, in one place so that a test
    // can watch their order and make any of them fail. The defaults are the
    // POSIX calls themselves.
    class Calls {
    public:
        virtual ~Calls() = default;
        // mkstemp: pattern ends in "XXXXXX", which becomes the unique part.
        virtual int makeTemporary(std::string& pattern);
        virtual ssize_t write(int descriptor, const char* data, std::size_t size);
        virtual int changeMode(int descriptor, mode_t mode);
        virtual int sync(int descriptor);
        virtual int close(int descriptor);
        virtual int rename(const std::string& from, const std::string& to);
        virtual int unlink(const std::string& path);
        virtual int openFolder(const std::string& path);
        virtual int status(const std::string& path, struct stat& result);
    };

    // What a writer is given: a stream whose failure (a full disk, say)
    // fails the replacement.
    using Writer = std::function<void(std::ostream&)>;

    // The process's real system calls.
    static Calls& systemCalls();

    explicit DurableFile(std::string target, Calls& calls = systemCalls());

    // Writes the new content and puts it in the target's place. False when
    // anything on the way fails; the target is then exactly as it was and no
    // temporary file is left. An exception from the writer passes through,
    // with the same guarantee.
    bool replace(const Writer& writer) const;
    bool replace(std::string_view bytes) const;

    const std::string& target() const { return targetPath; }

private:
    std::string targetPath;
    Calls& calls;
};
