#pragma once

#include "level/LevelSource.h"

#include <string>

// A level file read straight from its descriptor, in pieces as large as the
// reader asks for. A stream would copy every byte through a buffer of a few
// kilobytes first.
class FileSource final : public LevelSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool isOpen() const { return descriptor >= 0; }

    std::size_t read(char* to, std::size_t room) override;
    bool failed() const override { return broken; }
    std::size_t sizeHint() const override { return size; }

private:
    int descriptor = -1;
    std::size_t size = 0;
    bool broken = false;
};
