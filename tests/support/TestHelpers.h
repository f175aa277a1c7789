#pragma once

#include "editor/BrushKind.h"
#include "level/LevelBlock.h"
#include "scratch/TempDir.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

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
