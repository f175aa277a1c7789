#pragma once

#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// Which file stands at a name, and as written when: its device and inode,
// its size and its modification time. Two looks that find the same say that
// no one has replaced or rewritten it between them, without reading it.
struct FileIdentity {
    bool exists = false;
    bool regular = false; // a regular file, not a folder, a pipe or a device
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch

    // The file a path leads to, through links; one that does not exist when none is there.
    static FileIdentity of(const std::string& path);
    static FileIdentity of(const struct stat& status);

    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};
