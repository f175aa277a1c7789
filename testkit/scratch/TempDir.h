#pragma once

#include <string>

// Where the tests and the benchmarks keep their files: a scratch folder of
// their own, and the checked-out project they read the assets from.

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }

private:
    std::string dir;
};

// Folder of the checked-out project: QUILLHOP_SOURCE_DIR (CTest sets it),
// else, when it is unset or empty, the working directory.
std::string sourceDir();
