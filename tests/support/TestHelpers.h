#pragma once

#include "level/LevelBlock.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <ostream>
#include <string>

// All five fields equal. The game itself never compares blocks.
bool sameBlock(const LevelBlock& a, const LevelBlock& b);

// Readable failure messages for the value types the tests compare.
void PrintTo(const LevelBlock& block, std::ostream* out);
namespace sf {
void PrintTo(const Vector2f& v, std::ostream* out);
void PrintTo(const FloatRect& r, std::ostream* out);
}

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

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
// Folder of the checked-out project (QUILLHOP_SOURCE_DIR, set by CTest).
std::string sourceDir();
