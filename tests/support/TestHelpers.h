#pragma once

#include "editor/BrushKind.h"
#include "level/LevelBlock.h"
#include "scratch/TempDir.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// sameBlock, which the tests compare blocks by, comes with LevelBlock.h.

// Readable failure messages for the value types the tests compare.
void PrintTo(const LevelBlock& block, std::ostream* out);
void PrintTo(const BrushKind::Id& kind, std::ostream* out);
namespace sf {
void PrintTo(const Vector2f& v, std::ostream* out);
void PrintTo(const FloatRect& r, std::ostream* out);
}

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// The lines of a program's output or of a file read whole, without their ends.
std::vector<std::string> linesOf(const std::string& text);

// Whether a process of these tests may run under a limit of its address
// space: AddressSanitizer reserves terabytes for itself and cannot.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSpaceCanBeLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSpaceCanBeLimited = false;
#else
constexpr bool addressSpaceCanBeLimited = true;
#endif
#else
constexpr bool addressSpaceCanBeLimited = true;
#endif

// Limits this process's address space to what it maps now and `moreBytes`
// more (RLIMIT_AS), for a child process of a death test to meet a hostile
// input or a thread that cannot be made; ends the process when it cannot.
void limitAddressSpaceTo(std::size_t moreBytes);
