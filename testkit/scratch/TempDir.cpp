/*
 * Makes a uniquely named folder, deletes it on destruction, and finds the project folder through
 * the environment.
 */
#include "scratch/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillhop-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    dir = pattern;
}

TempDir::~TempDir()
{
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string sourceDir()
{
    const char* dir = std::getenv("QUILLHOP_SOURCE_DIR");
    return dir && *dir ? dir : ".";
}
