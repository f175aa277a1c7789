#pragma once

#include "level/LevelBlock.h"

#include <cstddef>
#include <string>
#include <string_view>

// The text of rows of the level file, made one row at a time into a buffer
// kept for them, for the save and for a snapshot written beside the game.
// Each block's text is written in place, its fields as they are: copying a
// text made once for a run of one block measured slower than writing it
// again (on the benchmark levels, 39 against 51 ms a save).
class RowText {
public:
    // The row of `width` cells from `cells`: each block's text and ':', then the line end.
    std::string_view of(const LevelBlock* cells, int width);

    // The file's first three lines.
    static std::string header(int width, int height, const std::string& infoLine, const std::string& tilesetFileName);
    // One block's text and its ':' written at `out`, which has room for
    // `room(block)` bytes; returns its end.
    static char* write(char* out, const LevelBlock& block);
    static std::size_t room(const LevelBlock& block);

private:
    std::string row{std::string(1, '\n')};
};
