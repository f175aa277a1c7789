#include "level/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

int DurableFile::Calls::makeTemporary(std::string& pattern)
{
    return ::mkstemp(pattern.data());
}

ssize_t DurableFile::Calls::write(int descriptor, const char* data, std::size_t size)
{
    return ::write(descriptor, data, size);
}

int DurableFile::Calls::changeMode(int descriptor, mode_t mode)
{
    return ::fchmod(descriptor, mode);
}

int DurableFile::Calls::sync(int descriptor)
{
    return ::fsync(descriptor);
}

int DurableFile::Calls::close(int descriptor)
{
    return ::close(descriptor);
}

int DurableFile::Calls::rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str());
}

int DurableFile::Calls::unlink(const std::string& path)
{
    return ::unlink(path.c_str());
}

int DurableFile::Calls::openFolder(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
}

int DurableFile::Calls::status(const std::string& path, struct stat& result)
{
    return ::stat(path.c_str(), &result);
}

DurableFile::Calls& DurableFile::systemCalls()
{
    static Calls calls;
    return calls;
}

namespace {

// An output stream buffer over a file descriptor. A failed write makes the
// stream go bad, so a full disk is noticed rather than lost. The megabyte
// buffer keeps a large file to a few dozen write calls.
class DescriptorOutput : public std::streambuf {
public:
    DescriptorOutput(DurableFile::Calls& calls, int descriptor)
        : calls(calls), descriptor(descriptor), buffer(1 << 20)
    {
        setp(buffer.data(), buffer.data() + buffer.size());
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        if (size <= epptr() - pptr()) {
            std::memcpy(pptr(), data, static_cast<std::size_t>(size));
            pbump(static_cast<int>(size));
            return size;
        }
        // Too big for what is left: send it straight on rather than copy it.
        if (!drain() || !writeAll(data, static_cast<std::size_t>(size)))
            return 0;
        return size;
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer.data(), buffer.data() + buffer.size());
        return written;
    }

    bool writeAll(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = calls.write(descriptor, data, size);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    DurableFile::Calls& calls;
    int descriptor;
    std::vector<char> buffer;
};

// A uniquely named file in the target's folder that takes the target's place
// only through commit; until then it is removed again, whatever happens. The
// unique name means a temporary left behind by a killed process is never in
// the way of a later one.
class TemporaryFile {
public:
    TemporaryFile(DurableFile::Calls& calls, const std::string& target)
        : calls(calls), target(target), temporary(target + ".XXXXXX")
    {
        descriptor = calls.makeTemporary(temporary);
        pending = descriptor >= 0;
    }

    ~TemporaryFile()
    {
        if (descriptor >= 0)
            calls.close(descriptor);
        if (pending)
            calls.unlink(temporary);
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    int fileDescriptor() const { return descriptor; }

    // Puts the written file on disk, then in the target's place. The fsync
    // comes before the rename so that a power cut leaves either the old
    // file or the whole new one, never a short file.
    bool commit()
    {
        const bool synced = calls.changeMode(descriptor, permissions()) == 0 && calls.sync(descriptor) == 0;
        const bool closed = calls.close(descriptor) == 0;
        descriptor = -1;
        if (!synced || !closed || calls.rename(temporary, target) != 0)
            return false;
        pending = false;
        syncFolder();
        return true;
    }

private:
    // The permission bits the new file should end up with: those of the file
    // it replaces, or what a newly created file gets under the current umask.
    mode_t permissions() const
    {
        struct stat existing {};
        if (calls.status(target, existing) == 0)
            return existing.st_mode & 07777;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

    // Makes the rename itself durable. The new file is already in place, so
    // a folder that can't be synced is no reason to report a failure.
    void syncFolder() const
    {
        std::string folder = std::filesystem::path(target).parent_path().string();
        if (folder.empty())
            folder = ".";
        const int folderDescriptor = calls.openFolder(folder);
        if (folderDescriptor < 0)
            return;
        calls.sync(folderDescriptor);
        calls.close(folderDescriptor);
    }

    DurableFile::Calls& calls;
    const std::string& target;
    std::string temporary;
    int descriptor = -1;
    bool pending = false; // the temporary file exists and is ours to remove
};
}

DurableFile::DurableFile(std::string target, Calls& calls) : targetPath(std::move(target)), calls(calls)
{
}

bool DurableFile::replace(const Writer& writer) const
{
    TemporaryFile file(calls, targetPath);
    if (!file.isOpen())
        return false;
    DescriptorOutput buffer(calls, file.fileDescriptor());
    std::ostream out(&buffer);
    writer(out);
    out.flush();
    return out && file.commit();
}

bool DurableFile::replace(std::string_view bytes) const
{
    return replace([bytes](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}
