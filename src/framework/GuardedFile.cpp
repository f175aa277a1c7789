/*
 * Opens files and prepares folders by way of descriptors, so that type, owner and size are asked
 * of what was opened and not of a path. An Opened result starts without a descriptor and gets one
 * as the last step, after the checks have passed; an early return carries only the reason, and a
 * local Descriptor closes what was open by then. readKept reads through the descriptor openKept
 * hands it, while prepareFolder walks down from the user's folder, opening each part relative to
 * the one above.
 */
#include "framework/GuardedFile.h"

#include "framework/EscapedText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK lets the open of a pipe return at once instead of waiting for its other end, so that
// fstat can then refuse it. O_NOCTTY keeps a terminal from becoming the process's controlling one,
// and O_CLOEXEC keeps the descriptor out of programs it executes.
constexpr int careful = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Sole owner of one descriptor, negative when it holds none. Copying is deleted because two owners
// would close the same number twice, the second time perhaps after another open had been given it.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    ~Descriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor; }
    int release() { return std::exchange(descriptor, -1); }
    // Closes what it held before taking `other`, which must therefore not be the number it holds
    // already.
    void reset(int other)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = other;
    }

private:
    int descriptor;
};

std::string quoted(const std::string& path)
{
    return "'" + EscapedText::of(path) + "'";
}

// Why an open of `name` in `folder` with O_NOFOLLOW failed, in the words of
// a refusal of `what` ("it is", "its folder is"). A link opened as a folder
// fails as no folder, so the name itself is asked what it is (to word the
// refusal only: nothing is opened after). A pipe with no reader, or a device
// with no driver, refuses to open for writing without waiting (ENXIO), and
// a folder to open for writing at all (EISDIR).
std::string refusalOf(int error, int folder, const char* name, const std::string& what)
{
    struct stat status {};
    if (error == ELOOP
        || (error == ENOTDIR && ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)))
        return what + " a symbolic link";
    if (error == ENOTDIR)
        return what + " no folder";
    if (error == ENXIO || error == EISDIR)
        return what + " no regular file";
    return GuardedFile::reasonOf(error);
}

// What was opened is asked what it is, never the name before: the name may
// be given to another file in between. Empty for a regular file.
std::string refusalOfOpened(int descriptor, struct stat& status)
{
    if (::fstat(descriptor, &status) != 0)
        return GuardedFile::reasonOf(errno);
    if (!S_ISREG(status.st_mode))
        return "it is no regular file";
    return "";
}

}

GuardedFile::Opened::~Opened()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

GuardedFile::Opened::Opened(Opened&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)), bytes(other.bytes), absent(other.absent),
      why(std::move(other.why))
{
}

GuardedFile::Opened& GuardedFile::Opened::operator=(Opened&& other) noexcept
{
    // Without this test a self-assignment would close the descriptor and then keep its dead
    // number.
    if (this != &other) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
        bytes = other.bytes;
        absent = other.absent;
        why = std::move(other.why);
    }
    return *this;
}

std::string GuardedFile::reasonOf(int error)
{
    return std::strerror(error);
}

// Without O_NOFOLLOW the open goes through links, so a link to nothing fails with ENOENT and
// counts as missing too. Neither owner nor size is checked here.
GuardedFile::Opened GuardedFile::openNamed(const std::string& path)
{
    Opened opened;
    Descriptor file(::open(path.c_str(), O_RDONLY | careful));
    if (file.get() < 0) {
        opened.absent = errno == ENOENT;
        opened.why = reasonOf(errno);
        return opened;
    }
    struct stat status {};
    opened.why = refusalOfOpened(file.get(), status);
    if (!opened.why.empty())
        return opened;
    opened.bytes = status.st_size;
    opened.descriptor = file.release();
    return opened;
}

GuardedFile::Opened GuardedFile::openKept(const std::string& path, int flags, std::size_t cap)
{
    Opened opened;
    const std::filesystem::path name(path);
    std::string folderName = name.parent_path().string();
    // A bare name such as "settings.txt" has no parent path; its folder is the current one.
    if (folderName.empty())
        folderName = ".";
    Descriptor folder(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        // A missing folder counts as a missing file, not as a refusal.
        opened.absent = errno == ENOENT;
        opened.why = refusalOf(errno, AT_FDCWD, folderName.c_str(), "its folder is");
        return opened;
    }
    struct stat status {};
    if (::fstat(folder.get(), &status) != 0 || status.st_uid != ::geteuid()) {
        opened.why = "its folder belongs to another user";
        return opened;
    }
    // A file made by O_CREAT is the user's alone.
    Descriptor file(::openat(folder.get(), name.filename().c_str(), flags | O_NOFOLLOW | careful, 0600));
    if (file.get() < 0) {
        opened.absent = errno == ENOENT;
        // The folder's descriptor goes along so that refusalOf looks the name up in the same
        // folder the open used.
        opened.why = refusalOf(errno, folder.get(), name.filename().c_str(), "it is");
        return opened;
    }
    // Overwrites the folder's `status` with the file's, which the owner and size checks below rely
    // on.
    opened.why = refusalOfOpened(file.get(), status);
    if (!opened.why.empty())
        return opened;
    if (status.st_uid != ::geteuid()) {
        opened.why = "it belongs to another user";
        return opened;
    }
    // With a cap of 1000, a file of 1000 bytes passes and one of 1001 is refused. This holds for
    // the size at opening only, so readKept checks again as it reads.
    if (static_cast<std::uintmax_t>(status.st_size) > cap) {
        opened.why = "it is larger than " + std::to_string(cap) + " bytes";
        return opened;
    }
    opened.bytes = status.st_size;
    opened.descriptor = file.release();
    return opened;
}

std::optional<std::string> GuardedFile::readKept(const std::string& path, std::size_t cap, std::string& refusal)
{
    refusal.clear();
    const Opened file = openKept(path, O_RDONLY, cap);
    if (!file.isOpen()) {
        // openKept gives a reason for a missing file too, so `missing` has to be asked before it
        // is passed on.
        if (!file.missing())
            refusal = file.refusal();
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(file.size()), '\0');
    std::size_t filled = 0;
    for (;;) {
        // One byte of room past the size it had, to see it grow past its cap.
        if (filled == text.size()) {
            if (text.size() > cap) {
                refusal = "it is larger than " + std::to_string(cap) + " bytes";
                return std::nullopt;
            }
            // At a cap of 100, a full buffer of 100 grows to min(101, 4196) = 101: a read of 0
            // then ends the text at 100 bytes, while one more byte fills it and is refused above.
            // An empty file gets room here as well, since a read of zero bytes would look like the
            // end.
            text.resize(std::min(cap + 1, text.size() + 4096));
        }
        const ssize_t got = ::read(file.fileDescriptor(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            refusal = reasonOf(errno);
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the room never filled, also when the file shrank after it was opened.
    text.resize(filled);
    return text;
}

std::string GuardedFile::prepareFolder(const std::string& folder, int ownParts)
{
    std::vector<std::string> own;
    std::filesystem::path above(folder);
    // "/home/u/share/quillhop/records" with two own parts gives "quillhop", "records" and leaves
    // "/home/u/share" above. A path ending in a slash has no filename, so the loop would take no
    // part of it as the game's own.
    for (int part = 0; part < ownParts && above.has_filename(); ++part) {
        own.insert(own.begin(), above.filename().string());
        above = above.parent_path();
    }
    if (above.empty())
        above = ".";
    std::error_code error;
    // `error` is not looked at: if the folder is not there afterwards, the open below fails and
    // gives the reason.
    std::filesystem::create_directories(above, error);
    Descriptor parent(::open(above.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() < 0)
        return "the folder " + quoted(above.string()) + " cannot be opened: " + reasonOf(errno);
    std::filesystem::path reached = above;
    for (const std::string& name : own) {
        reached /= name;
        // EEXIST is no failure yet; whatever has the name is judged by the open and the checks
        // that follow.
        if (::mkdirat(parent.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
            return "the folder " + quoted(reached.string()) + " cannot be made: " + reasonOf(errno);
        Descriptor opened(::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (opened.get() < 0) {
            // Kept because building the message and the lookup in refusalOf may change errno.
            const int error = errno;
            const std::string folderName = "the folder " + quoted(reached.string());
            if (error == ELOOP || error == ENOTDIR)
                return refusalOf(error, parent.get(), name.c_str(), folderName + " is");
            return folderName + " cannot be opened: " + reasonOf(error);
        }
        struct stat status {};
        if (::fstat(opened.get(), &status) != 0)
            return "the folder " + quoted(reached.string()) + " cannot be read: " + reasonOf(errno);
        if (status.st_uid != ::geteuid())
            return "the folder " + quoted(reached.string()) + " belongs to another user";
        // Mode 0755 has 055 in common with 077, so it becomes 0700; 0500 has nothing to take away
        // and stays. The owner check comes first, so another user's folder is never changed, even
        // when running as root.
        if ((status.st_mode & 077) != 0 && ::fchmod(opened.get(), status.st_mode & 0700) != 0)
            return "the folder " + quoted(reached.string()) + " cannot be made private: " + reasonOf(errno);
        // Released first, or `opened` would close at the end of this round the descriptor that the
        // next name is looked up under.
        parent.reset(opened.release());
    }
    return "";
}
