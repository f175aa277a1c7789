#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

// Replaces a file so that a crash or a power cut at any moment leaves either
// the old file or the whole new one: the new bytes go to a temporary file in
// the same folder, are put on disk, and only then take the old file's name.
// It writes where opening the file for writing would, and only there: a
// symbolic link is followed and stays a link, a file this process may not
// open for writing is left alone, and a file in a folder it may not write is
// written in place. A file the game keeps for its player (`kept`) is
// replaced only where it is a regular file of this user's or missing: a
// link in its place is refused, never followed. It knows nothing of what
// the bytes mean.
//
// The temporary file is named after the target and the process making it
// ("Test.txt.4242.a1B2c3") and locked while it is written, so that a save
// can tell what an earlier save left when it was killed: each replacement
// first removes the temporary files of its target whose process is gone
// and which no one holds, never one of a save still going on.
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
        // lstat: a symbolic link itself, not the file it names.
        virtual int linkStatus(const std::string& path, struct stat& result);
        // readlink: the link's text, as written in it.
        virtual int readLink(const std::string& path, std::string& result);
        // Opens an existing file for writing, as it is (neither created nor
        // truncated), and closes it again: whether this process may write it,
        // answered by the system itself (root, ACLs, a read-only mount).
        virtual int probeWriting(const std::string& path);
        // open for writing, neither created nor truncated.
        virtual int openForWriting(const std::string& path);
        virtual int truncate(int descriptor, off_t length);
        virtual int changeOwner(int descriptor, uid_t owner, gid_t group);
        // flock, LOCK_EX: held by a temporary file while it is being written.
        virtual int lock(int descriptor);
        // flock, LOCK_EX | LOCK_NB: taken only when no one holds it.
        virtual int tryLock(int descriptor);
        // The names in a folder (readdir), but "." and "..".
        virtual std::vector<std::string> namesIn(const std::string& folder);
        // kill(pid, 0) failing with ESRCH: no process has that id.
        virtual bool processGone(pid_t pid);
        // open for reading, not through a link, never waiting.
        virtual int openToRead(const std::string& path);
        virtual int descriptorStatus(int descriptor, struct stat& result);
    };

    // What a writer is given: a stream whose failure (a full disk, say)
    // fails the replacement.
    using Writer = std::function<void(std::ostream&)>;

    // The process's real system calls.
    static Calls& systemCalls();

    explicit DurableFile(std::string target, Calls& calls = systemCalls());
    // For a file the game keeps in a folder of its own: made private (0600)
    // when new, and refused where a link, no regular file or another user's
    // file stands in its place.
    static DurableFile kept(std::string target, Calls& calls = systemCalls());

    // Writes the new content and puts it in the target's place. False when
    // anything on the way fails, when the target is a link that leads
    // nowhere, or when it is there but is no regular file or may not be
    // opened for writing; the target is then exactly as it was and no
    // temporary file is left. An exception from the writer passes through,
    // with the same guarantee.
    //
    // Where no temporary file can be made beside the target (its folder may
    // not be written) but the target itself may be, it is written in place:
    // truncated, written and synced. The whole text is made before the
    // truncation, so only a failing write (a full disk) can then leave it short.
    bool replace(const Writer& writer) const;
    bool replace(std::string_view bytes) const;

    const std::string& target() const { return targetPath; }
    // Why the last replacement failed, in words a line can end with ("No
    // space left on device", "it is a symbolic link"); empty when it did not.
    const std::string& failure() const { return whyNot; }
    // Whether it failed while the new bytes were being written and put in
    // place (a full disk), rather than being refused before anything was written.
    bool failedWriting() const { return writing; }

private:
    bool replaceFollowingLinks(const Writer& writer) const;
    bool replaceKept(const Writer& writer) const;
    bool replaceInPlace(const std::string& path, const Writer& writer) const;
    // Writes through a temporary file beside `path` and renames it over it;
    // where the folder refuses the temporary file, writes `path` in place if allowed.
    bool replaceBeside(const std::string& path, const Writer& writer, bool mayWriteInPlace) const;
    bool fail(std::string reason) const;
    // Removes what killed saves of `path` left beside it.
    void removeStaleTemporaries(const std::string& path) const;

    std::string targetPath;
    Calls& calls;
    bool keptFile = false;
    mutable std::string whyNot;
    mutable bool writing = false;
};
