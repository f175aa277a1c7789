#include "support/TestHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

bool sameBlock(const LevelBlock& a, const LevelBlock& b)
{
    return a.name == b.name && a.tileX == b.tileX && a.tileY == b.tileY && a.solid == b.solid
        && a.platform == b.platform;
}

void PrintTo(const LevelBlock& block, std::ostream* out)
{
    *out << "(\"" << block.name << "\", " << block.tileX << ", " << block.tileY << ", "
         << (block.solid ? "solid" : "-") << ", " << (block.platform ? "platform" : "-") << ")";
}

namespace sf {
void PrintTo(const Vector2f& v, std::ostream* out)
{
    std::ostringstream text;
    text.precision(9);
    text << "(" << v.x << ", " << v.y << ")";
    *out << text.str();
}

void PrintTo(const FloatRect& r, std::ostream* out)
{
    std::ostringstream text;
    text.precision(9);
    text << "(" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ")";
    *out << text.str();
}
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillhop-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    dir = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string sourceDir()
{
    const char* dir = std::getenv("QUILLHOP_SOURCE_DIR");
    return dir ? dir : ".";
}
