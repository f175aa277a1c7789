#pragma once

#include "level/LevelBlock.h"

#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// The tile grid of the world, with the tileset it is pictured from, and the
// reader and writer of its text file.
class Level {
public:
    // Largest grid newLevel will make (4096 x 4096 cells). A bigger header in
    // a level file would otherwise allocate gigabytes before the first row is
    // read; beyond it newLevel fails like a size no vector can hold.
    static constexpr std::int64_t maxCells = 4096 * 4096;

    // Throws std::length_error (count negative or above maxCells) or
    // std::bad_alloc; on failure the level is unchanged.
    void newLevel(int width, int height);

    // A copy of the cell, or a solid "Boundery" block for any cell outside.
    LevelBlock getBlock(int x, int y) const;
    // Writes outside the grid print one line and change nothing.
    void setBlock(int x, int y, LevelBlock block);
    sf::IntRect getTileRect(int x, int y) const;

    bool load(std::string fileName);
    bool save(std::string fileName) const;

    // Pieces of text between delimiters; empty pieces are dropped.
    static std::list<std::string> split(std::string text, char delimiter);

    std::vector<LevelBlock> blocks; // row-major: cell (x, y) is y * width + x
    int width = 0;
    int height = 0;
    std::string tilesetFileName;
    std::string fileName; // the file the last successful header read came from
    std::string infoLine;
};
