#include "level/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <utility>
#include <vector>

#include <cctype>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

int DurableFile::Calls::linkStatus(const std::string& path, struct stat& result)
{
    return ::lstat(path.c_str(), &result);
}

int DurableFile::Calls::readLink(const std::string& path, std::string& result)
{
    // A link's text can be as long as a path; grown until it fits.
    std::vector<char> text(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0)
            return -1;
        if (static_cast<std::size_t>(length) < text.size()) {
            result.assign(text.data(), static_cast<std::size_t>(length));
            return 0;
        }
        text.resize(2 * text.size());
    }
}

int DurableFile::Calls::probeWriting(const std::string& path)
{
    // Non-blocking, so that a pipe put in the file's place meanwhile cannot hold the game.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    ::close(descriptor);
    return 0;
}

int DurableFile::Calls::openForWriting(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

int DurableFile::Calls::truncate(int descriptor, off_t length)
{
    return ::ftruncate(descriptor, length);
}

int DurableFile::Calls::changeOwner(int descriptor, uid_t owner, gid_t group)
{
    return ::fchown(descriptor, owner, group);
}

int DurableFile::Calls::lock(int descriptor)
{
    return ::flock(descriptor, LOCK_EX);
}

int DurableFile::Calls::tryLock(int descriptor)
{
    return ::flock(descriptor, LOCK_EX | LOCK_NB);
}

std::vector<std::string> DurableFile::Calls::namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* const listing = ::opendir(folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

bool DurableFile::Calls::processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

int DurableFile::Calls::openToRead(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int DurableFile::Calls::descriptorStatus(int descriptor, struct stat& result)
{
    return ::fstat(descriptor, &result);
}

DurableFile::Calls& DurableFile::systemCalls()
{
    static Calls calls;
    return calls;
}

namespace {

// Writes all of it, resuming after a short write where it stopped and
// retrying a write a signal interrupted; false on any other failure.
bool writeAll(DurableFile::Calls& calls, int descriptor, const char* data, std::size_t size)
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

// An output stream buffer over a file descriptor. A failed write makes the
// stream go bad, so a full disk is noticed rather than lost. The megabyte
// buffer keeps a large file to a few dozen write calls.
class DescriptorOutput : public std::streambuf {
public:
    DescriptorOutput(DurableFile::Calls& calls, int descriptor)
        : calls(calls), descriptor(descriptor), buffer(static_cast<char*>(std::malloc(bufferSize)))
    {
        if (!buffer)
            throw std::bad_alloc();
        setp(buffer.get(), buffer.get() + bufferSize);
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
        if (!drain())
            return 0;
        if (!writeAll(calls, descriptor, data, static_cast<std::size_t>(size))) {
            error = errno;
            return 0;
        }
        return size;
    }

    int sync() override { return drain() ? 0 : -1; }

public:
    // errno of the write that failed (a full disk's ENOSPC), or 0.
    int failure() const { return error; }

private:
    bool drain()
    {
        const bool written = writeAll(calls, descriptor, pbase(), static_cast<std::size_t>(pptr() - pbase()));
        if (!written && error == 0)
            error = errno;
        setp(buffer.get(), buffer.get() + bufferSize);
        return written;
    }

    DurableFile::Calls& calls;
    int descriptor;
    int error = 0;
    // Not zeroed: a settings file of a line touches one page of it, not 256.
    static constexpr std::size_t bufferSize = std::size_t{1} << 20;
    struct Free {
        void operator()(char* memory) const { std::free(memory); }
    };
    std::unique_ptr<char[], Free> buffer;
};

// An output stream buffer that appends to a string: the whole text of a
// file that is written in place, made before the file is touched.
class StringOutput : public std::streambuf {
public:
    explicit StringOutput(std::string& text) : text(text) {}

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            text.push_back(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        text.append(data, static_cast<std::size_t>(size));
        return size;
    }

private:
    std::string& text;
};

// The file a name leads to: the name itself, or where the symbolic link it
// is leads, link after link.
struct LinkEnd {
    std::string path;
    bool exists = false;
    struct stat status {};
};

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int mostLinks = 40;

// Nothing for a link that leads nowhere (a dangling link, a loop, a link that
// cannot be read): opening the name for writing would make a file somewhere
// the user did not name as a level, so the save is refused instead. A name
// that is not there at all is a new file, for the temporary file to make.
std::optional<LinkEnd> followLinks(DurableFile::Calls& calls, const std::string& name)
{
    LinkEnd end;
    end.path = name;
    for (int links = 0;; ++links) {
        if (calls.linkStatus(end.path, end.status) != 0)
            return links == 0 ? std::optional<LinkEnd>(end) : std::nullopt;
        if (!S_ISLNK(end.status.st_mode)) {
            end.exists = true;
            return end;
        }
        std::string text;
        if (links == mostLinks || calls.readLink(end.path, text) != 0 || text.empty())
            return std::nullopt;
        // A relative link counts from the folder the link is in.
        const std::filesystem::path leadsTo(text);
        end.path = leadsTo.is_absolute() ? text : (std::filesystem::path(end.path).parent_path() / leadsTo).string();
    }
}

// Closes a descriptor on every way out.
class OpenFile {
public:
    OpenFile(DurableFile::Calls& calls, int descriptor) : calls(calls), descriptor(descriptor) {}
    ~OpenFile()
    {
        if (descriptor >= 0)
            calls.close(descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    int fileDescriptor() const { return descriptor; }
    bool close()
    {
        const int closing = std::exchange(descriptor, -1);
        return calls.close(closing) == 0;
    }

private:
    DurableFile::Calls& calls;
    int descriptor;
};

// A uniquely named file in the target's folder that takes the target's place
// only through commit; until then it is removed again, whatever happens. The
// unique name means a temporary left behind by a killed process is never in
// the way of a later one.
class TemporaryFile {
public:
    // `privateWhenNew`: a file that was not there is made for its user alone.
    TemporaryFile(DurableFile::Calls& calls, const std::string& target, bool privateWhenNew)
        : calls(calls), target(target), temporary(patternFor(target)), privateWhenNew(privateWhenNew)
    {
        descriptor = calls.makeTemporary(temporary);
        error = errno;
        pending = descriptor >= 0;
        // Held until it is closed: a save of another process never takes
        // this one for a killed save's. Nothing else holds a file this new.
        if (pending)
            calls.lock(descriptor);
    }

    // The target's name, this process's id and the unique part.
    static std::string patternFor(const std::string& target)
    {
        return target + "." + std::to_string(::getpid()) + ".XXXXXX";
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
    // Why it could not be made, or committed: errno of the failed call.
    int failure() const { return error; }

    // Puts the written file on disk, then in the target's place. The fsync
    // comes before the rename so that a power cut leaves either the old
    // file or the whole new one, never a short file.
    bool commit()
    {
        const bool synced = keepAttributes() && calls.sync(descriptor) == 0;
        error = synced ? 0 : errno;
        const bool closed = calls.close(descriptor) == 0;
        if (synced && !closed)
            error = errno;
        descriptor = -1;
        if (!synced || !closed)
            return false;
        if (calls.rename(temporary, target) != 0) {
            error = errno;
            return false;
        }
        pending = false;
        syncFolder();
        return true;
    }

private:
    // Gives the new file what the old one had: its permission bits, and its
    // owner and group where this process may give them (root may, so a
    // user's level saved by root stays the user's; a user may give a group
    // of their own). Owner and group go first, since changing them can
    // clear the set-id bits. A file that was not there gets what a newly
    // created file gets under the current umask.
    bool keepAttributes() const
    {
        struct stat existing {};
        if (calls.status(target, existing) != 0) {
            if (privateWhenNew)
                return calls.changeMode(descriptor, 0600) == 0;
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return calls.changeMode(descriptor, 0666 & ~mask) == 0;
        }
        if (calls.changeOwner(descriptor, existing.st_uid, existing.st_gid) != 0)
            calls.changeOwner(descriptor, static_cast<uid_t>(-1), existing.st_gid);
        return calls.changeMode(descriptor, existing.st_mode & 07777) == 0;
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
    int error = 0;
    bool privateWhenNew;
    bool pending = false; // the temporary file exists and is ours to remove
};

std::string reasonOf(int error)
{
    return std::strerror(error);
}

// The process id in the name of a temporary file of `target`'s as
// TemporaryFile names them ("Test.txt.4242.a1B2c3"), or 0 for any other name.
pid_t processOfTemporary(const std::string& name, const std::string& target)
{
    constexpr std::size_t uniquePart = 6;
    if (name.size() < target.size() + 3 + uniquePart || name.compare(0, target.size(), target) != 0
        || name[target.size()] != '.')
        return 0;
    const std::size_t digits = target.size() + 1;
    const std::size_t dot = name.size() - uniquePart - 1;
    if (name[dot] != '.' || dot == digits || dot - digits > 9 || name[digits] == '0')
        return 0;
    pid_t pid = 0;
    for (std::size_t at = digits; at < dot; ++at) {
        if (name[at] < '0' || name[at] > '9')
            return 0;
        pid = pid * 10 + (name[at] - '0');
    }
    for (std::size_t at = dot + 1; at < name.size(); ++at)
        if (!std::isalnum(static_cast<unsigned char>(name[at])))
            return 0;
    return pid;
}
}

DurableFile::DurableFile(std::string target, Calls& calls) : targetPath(std::move(target)), calls(calls)
{
}

DurableFile DurableFile::kept(std::string target, Calls& calls)
{
    DurableFile file(std::move(target), calls);
    file.keptFile = true;
    return file;
}

bool DurableFile::fail(std::string reason) const
{
    whyNot = std::move(reason);
    return false;
}

bool DurableFile::replace(const Writer& writer) const
{
    whyNot.clear();
    writing = false;
    return keptFile ? replaceKept(writer) : replaceFollowingLinks(writer);
}

bool DurableFile::replaceFollowingLinks(const Writer& writer) const
{
    const std::optional<LinkEnd> end = followLinks(calls, targetPath);
    if (!end)
        return fail("it is a symbolic link that leads to no file");
    // Only a regular file is replaced: a folder, a device or a pipe in its
    // place is not a level to write over. Nothing is written unless the file
    // could be opened for writing as it is; a new file's folder is tested
    // by making the temporary file in it.
    if (end->exists && !S_ISREG(end->status.st_mode))
        return fail("it is no regular file");
    if (end->exists && calls.probeWriting(end->path) != 0)
        return fail(reasonOf(errno));
    return replaceBeside(end->path, writer, end->exists);
}

bool DurableFile::replaceKept(const Writer& writer) const
{
    // Asked of the name itself, not of where a link would lead: a link is
    // refused, and the rename replaces whatever name is there, so even a
    // link put there meanwhile is replaced, never written through.
    struct stat status {};
    if (calls.linkStatus(targetPath, status) == 0) {
        if (S_ISLNK(status.st_mode))
            return fail("it is a symbolic link");
        if (!S_ISREG(status.st_mode))
            return fail("it is no regular file");
        if (status.st_uid != ::geteuid())
            return fail("it belongs to another user");
    } else if (errno != ENOENT) {
        return fail(reasonOf(errno));
    }
    return replaceBeside(targetPath, writer, false);
}

void DurableFile::removeStaleTemporaries(const std::string& path) const
{
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    if (folder.empty())
        folder = ".";
    const std::string name = target.filename().string();
    for (const std::string& entry : calls.namesIn(folder)) {
        const pid_t pid = processOfTemporary(entry, name);
        if (pid <= 0 || pid == ::getpid() || !calls.processGone(pid))
            continue;
        const std::string stale = (target.parent_path() / entry).string();
        OpenFile file(calls, calls.openToRead(stale));
        struct stat status {};
        // Only a file of this user's that no one holds: a save of a process
        // that took another's id, or one of another machine, holds its own.
        if (!file.isOpen() || calls.descriptorStatus(file.fileDescriptor(), status) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != ::geteuid() || calls.tryLock(file.fileDescriptor()) != 0)
            continue;
        calls.unlink(stale);
    }
}

bool DurableFile::replaceBeside(const std::string& path, const Writer& writer, bool mayWriteInPlace) const
{
    // What killed saves left comes away first: on a full disk it may be the room this one needs.
    removeStaleTemporaries(path);
    TemporaryFile file(calls, path, keptFile);
    if (!file.isOpen()) {
        const int error = file.failure();
        if (mayWriteInPlace && (error == EACCES || error == EPERM))
            return replaceInPlace(path, writer);
        return fail(reasonOf(error));
    }
    writing = true;
    DescriptorOutput buffer(calls, file.fileDescriptor());
    std::ostream out(&buffer);
    writer(out);
    out.flush();
    if (!out)
        return fail(reasonOf(buffer.failure() != 0 ? buffer.failure() : EIO));
    if (!file.commit())
        return fail(reasonOf(file.failure()));
    return true;
}

bool DurableFile::replace(std::string_view bytes) const
{
    return replace([bytes](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); });
}

bool DurableFile::replaceInPlace(const std::string& path, const Writer& writer) const
{
    // The whole text before the file is touched: a writer that fails or
    // throws (out of memory) must find the old file still whole.
    std::string text;
    StringOutput buffer(text);
    std::ostream out(&buffer);
    writer(out);
    if (!out.flush())
        return fail("the text could not be made");
    OpenFile file(calls, calls.openForWriting(path));
    if (!file.isOpen())
        return fail(reasonOf(errno));
    writing = true;
    const int descriptor = file.fileDescriptor();
    const bool written = calls.truncate(descriptor, 0) == 0 && writeAll(calls, descriptor, text.data(), text.size())
        && calls.sync(descriptor) == 0;
    const int error = written ? 0 : errno;
    if (!file.close())
        return fail(reasonOf(written ? errno : error));
    return written || fail(reasonOf(error));
}
