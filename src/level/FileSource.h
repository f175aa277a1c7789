#pragma once

#include "framework/GuardedFile.h"
#include "level/LevelSource.h"

#include <string>

// A level file read straight from its descriptor, in pieces as large as the
// reader asks for. A stream would copy every byte through a buffer of a few
// kilobytes first.
class FileSource final : public LevelSource {
public:
    // Opens a file the user names: through links, only a regular file, never
    // waiting on a pipe put in its place.
    explicit FileSource(const std::string& path);
    // Reads a file opened already (one the game keeps, say).
    explicit FileSource(GuardedFile::Opened file);

    bool isOpen() const { return file.isOpen(); }
    // Why it could not be opened; nothing was refused when it is missing.
    const GuardedFile::Opened& opened() const { return file; }

    std::size_t read(char* to, std::size_t room) override;
    bool failed() const override { return broken; }
    std::size_t sizeHint() const override { return size; }

private:
    GuardedFile::Opened file;
    std::size_t size = 0;
    bool broken = false;
};
