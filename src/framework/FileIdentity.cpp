/*
 * Condenses what stat reports into values that can be compared later; a failed stat, whatever its
 * cause, gives the default identity, which does not exist.
 */
#include "framework/FileIdentity.h"

FileIdentity FileIdentity::of(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return FileIdentity();
    return of(status);
}

FileIdentity FileIdentity::of(const struct stat& status)
{
    FileIdentity identity;
    identity.exists = true;
    identity.regular = S_ISREG(status.st_mode);
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    // Widened before multiplying, so nanoseconds fit: 5 s and 7 ns become 5000000007.
    identity.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    if (exists != other.exists)
        return false;
    // Two missing files are equal, their other fields ignored.
    return !exists
        || (regular == other.regular && device == other.device && inode == other.inode && size == other.size
            && modified == other.modified);
}
