/*
 * Spells out compared values for failure messages, moves whole files to and from strings, and caps
 * the calling process's address space. The functions keep no state between calls.
 */
#include "support/TestHelpers.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

void PrintTo(const LevelBlock& block, std::ostream* out)
{
    *out << "(\"" << block.name << "\", " << block.tileX << ", " << block.tileY << ", "
         << (block.solid ? "solid" : "-") << ", " << (block.platform ? "platform" : "-") << ")";
}

void PrintTo(const BrushKind::Id& kind, std::ostream* out)
{
    *out << BrushKind::of(kind).name;
}

namespace sf {
void PrintTo(const Vector2f& v, std::ostream* out)
{
    // A stream of its own keeps the precision from sticking to `out`; nine significant digits tell
    // any two different floats apart.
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

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void limitAddressSpaceTo(std::size_t moreBytes)
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    // The first statm field counts pages: 1000 pages of 4096 bytes plus 1048576 more give 5144576.
    const rlim_t limit = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + moreBytes;
    const rlimit limits{limit, limit};
    if (!statm || ::setrlimit(RLIMIT_AS, &limits) != 0)
        std::_Exit(3);
}
