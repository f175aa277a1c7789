#pragma once

#include "level/LevelBlock.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The text of rows of the level file, made one row at a time into a buffer
// kept for them. A row repeats a few blocks over and over: each block's
// text is made once and copied for every cell that holds the same block,
// which is told by its fields, the name compared last.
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
    // The blocks whose texts are kept, newest first.
    struct Known {
        LevelBlock block;
        std::string text;
    };
    const Known& textOf(const LevelBlock& block);

    std::string row{std::string(1, '\n')};
    static constexpr std::size_t kept = 8;
    std::array<Known, kept> known;
    std::size_t knownCount = 0;
};
