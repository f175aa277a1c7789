#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <sys/types.h>

// Opens files without trusting what stands at their names. What the game
// keeps for its player (a level's recovery, the best runs, the settings) is
// opened only as a regular file of this user's in a folder of this user's,
// never through a symbolic link, so that a link put in its place is not
// written through to a file elsewhere; a level the user names is followed
// through links, as the user meant, but opened only as a regular file. A
// pipe or a device in a file's place is refused, never waited on, and a
// file larger than its cap is refused before anything is read. What is
// refused is left where it is, and the refusal says why in words a line can
// end with ("it is a symbolic link").
class GuardedFile {
public:
    // An open descriptor, closed with this object; or why there is none.
    class Opened {
    public:
        Opened() = default;
        ~Opened();
        Opened(Opened&& other) noexcept;
        Opened& operator=(Opened&& other) noexcept;
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

        bool isOpen() const { return descriptor >= 0; }
        int fileDescriptor() const { return descriptor; }
        // Its size when it was opened.
        off_t size() const { return bytes; }
        // There is no file of that name: nothing was refused.
        bool missing() const { return absent; }
        const std::string& refusal() const { return why; }

    private:
        friend class GuardedFile;
        int descriptor = -1;
        off_t bytes = 0;
        bool absent = false;
        std::string why;
    };

    // A file the user names (a level): through links, only a regular file, for reading.
    static Opened openNamed(const std::string& path);
    // A file the game keeps, `flags` O_RDONLY or O_WRONLY | O_APPEND (with
    // O_CREAT, made for the user alone where missing): not a link, a regular
    // file of this user's in a folder of this user's that is no link either,
    // of at most `cap` bytes.
    static Opened openKept(const std::string& path, int flags, std::size_t cap);
    // The whole of a kept file, read through openKept; nothing when it is
    // missing (`refusal` left empty) or refused (`refusal` says why).
    static std::optional<std::string> readKept(const std::string& path, std::size_t cap, std::string& refusal);

    // Makes ready a folder of the game's own to keep files in: the last
    // `ownParts` names of `folder` are the game's ("quillhop", or
    // "quillhop/records"), made where missing and private to the user
    // (0700: any bits of the group and others taken away), and refused when
    // one is a symbolic link, no folder or another user's; the folders above
    // them are the user's, made where missing and followed through links.
    // Empty when the folder is ready, else why not ("the folder '...' is a
    // symbolic link").
    static std::string prepareFolder(const std::string& folder, int ownParts);

    // Why a system call failed, as the game says it: strerror's words.
    static std::string reasonOf(int error);
};
