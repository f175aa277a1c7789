#pragma once

#include "framework/GuardedFile.h"
#include "level/LevelBlock.h"
#include "level/ReaderOptions.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LevelSource;

// The tile grid of the world, with the tileset it is pictured from, and the
// reader and writer of its text file (the grid and its reshaping in
// Level.cpp, the text in LevelFile.cpp).

// The fuzzers build the core with a far smaller cap, so that a header asking
// for millions of cells fails in microseconds instead of filling a grid of
// hundreds of megabytes; every other build keeps the default.
#ifndef QUILLHOP_MAX_CELLS
#define QUILLHOP_MAX_CELLS (4096 * 4096)
#endif

class Level {
public:
    // Largest grid newLevel will make (4096 x 4096 cells). A bigger header in
    // a level file would otherwise allocate gigabytes before the first row is
    // read; beyond it newLevel fails like a size no vector can hold.
    static constexpr std::int64_t maxCells = QUILLHOP_MAX_CELLS;

    // Pixels along each side of a cell, on the screen and in the tileset alike:
    // drawing, collision and the mouse editor all measure cells by it.
    static constexpr int tileSize = 32;

    // Throws std::length_error (count negative or above maxCells, or more
    // rows than maxCells) or std::bad_alloc; on failure the level is unchanged.
    void newLevel(int width, int height);

    // A copy of the cell, or a solid "Boundery" block for any cell outside.
    LevelBlock getBlock(int x, int y) const;
    // Where cell (x, y) of the grid lies in `blocks`, the rows one after
    // another; (0, y) is the start of row y.
    std::size_t indexOf(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
    // The cell itself, for readers that know it lies inside the grid and read
    // many cells at a time (drawing, tools, the journal): no copy is made.
    const LevelBlock& cellAt(int x, int y) const { return blocks[indexOf(x, y)]; }
    // The "Boundery" block every cell outside the grid reads as.
    static const LevelBlock& outside();
    // Writes outside the grid print one line and change nothing.
    void setBlock(int x, int y, LevelBlock block);
    sf::IntRect getTileRect(int x, int y) const;

    // Why adding `addColumns` and `addRows` (removing, for negative counts)
    // is refused: a removal down to below 1 x 1 cells, a size above maxCells
    // cells (or columns, or rows), or any resize of a grid of negative size
    // (read from a header), which has no edge to move. Nothing when the
    // resize can be made.
    std::optional<std::string> resizeRefusal(int addColumns, int addRows) const;
    // Gives the grid a new size, the cell that was at (0, 0) landing at
    // `shift` and every other one moving with it: (0, 0) for columns and rows
    // at the right and bottom, the counts added for those at the left and
    // top. Cells it gains come from `fill` in row-major order ("Empty" once it
    // runs out). Returns the cells it lost, in row-major order. A failure to
    // allocate leaves the level as it was.
    std::vector<LevelBlock> reshape(
        int newWidth, int newHeight, sf::Vector2i shift, std::vector<LevelBlock> fill = {});

    bool load(std::string fileName);
    // The same, spread over threads as `options` says (the other loads and
    // reads spread it as widely as the machine allows).
    bool load(const std::string& fileName, ReaderOptions options);
    // The same, saying in `refusal` why a file that opened was not read, in
    // words a line can end with ("its first line is no width,height
    // header"); empty when it was read, could not be opened (load prints
    // that itself) or is empty.
    bool load(const std::string& fileName, ReaderOptions options, std::string& refusal);
    // Reads a file opened already (as the files the game keeps are opened),
    // `fileName` being the name it records; prints nothing, so that it may
    // run on any thread.
    bool load(GuardedFile::Opened file, const std::string& fileName);
    // Replaces the file only once the whole text is safely on disk, so a
    // failed save leaves the previous file exactly as it was.
    bool save(std::string fileName) const;
    // The same with the text from `writer`, on any thread: what would be
    // printed of a failure is put in `failureLines` instead, each with its
    // line end, for the caller to print.
    static bool saveText(
        const std::string& fileName, const std::function<void(std::ostream&)>& writer, std::string& failureLines);

    // The stream halves of load and save, for callers with no file at hand
    // (fuzzers, benchmarks): read is everything load does once the file is
    // open, fileName being the name its messages give; write produces the
    // exact bytes of a save.
    bool read(std::istream& in, const std::string& fileName);
    bool read(std::istream& in, const std::string& fileName, ReaderOptions options);
    void write(std::ostream& out) const;

    // Pieces of text between delimiters; empty pieces are dropped.
    static std::list<std::string> split(std::string text, char delimiter);
    // One block's text as a row of the file holds it ("name,tileX,tileY,
    // solid,platform", without its ':'), and back as the reader takes it
    // (nothing for one it reports as unparsable; prints nothing): for other
    // files that hold blocks in the level's own words.
    static std::string blockText(const LevelBlock& block);
    static std::optional<LevelBlock> blockFromText(std::string_view text);

    std::vector<LevelBlock> blocks; // row-major: cell (x, y) is blocks[indexOf(x, y)]
    int width = 0;
    int height = 0;
    std::string tilesetFileName;
    std::string fileName; // the file the last successful header read came from
    std::string infoLine;

private:
    // Cells of a width x height grid; std::length_error for a negative count
    // or one above maxCells, or more rows than maxCells. newLevel and read
    // both go through it.
    static std::size_t cellCount(int width, int height);
    bool readFrom(LevelSource& source, const std::string& fileName, ReaderOptions options, std::string& refusal);
};
