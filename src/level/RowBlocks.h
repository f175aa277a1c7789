#pragma once

#include "level/Level.h"
#include "level/LevelBlock.h"
#include "level/LineReader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The blocks of row lines the reading thread hands over, in row order: each
// parsed on one thread once its cells are made, the messages about its
// unparsable blocks printed in row order whichever thread parsed it, and its
// text buffer kept for the next block once they are. Its owner calls it under
// one lock, all but parse() and print().
class RowBlocks {
public:
    // The text of a block of rows, and what parsing it had to say.
    struct Block {
        std::vector<char> text;
        std::vector<LineReader::Span> rows;
        int firstRow = 0;
        std::string messages;
        bool parsed = false;
    };

    // The level whose width places the rows and whose file name the messages
    // give; `quiet`: the messages are made but never printed.
    RowBlocks(const Level& level, bool quiet) : level(level), quiet(quiet) {}

    // Rows of no cells are read only for their line ends: nothing to keep.
    bool holdCells() const { return level.width > 0; }
    void add(std::unique_ptr<Block> block);
    // Handed over and not yet printed: their text is in memory.
    std::size_t waiting() const { return blocks.size() - printedBlocks; }

    // The blocks that could be parsed now, their cells being among the
    // first `builtCells`, and the taking of the next of them.
    std::size_t parsable(std::size_t builtCells) const;
    bool canTake(std::size_t builtCells) const;
    Block* take();
    // Parses the block's rows into the grid's storage, `cells`.
    void parse(Block& block, LevelBlock* cells) const;
    void complete(Block& block);
    bool allParsed() const { return parsedBlocks == blocks.size(); }

    // Adds the messages of the blocks parsed so far and not yet taken, in row
    // order, and keeps their text for reuse; false when none was ready.
    bool takeMessages(std::string& messages);
    // Prints what takeMessages gave, a flushed line at a time, unless quiet.
    void print(const std::string& messages) const;

    // Buffers for the blocks' text, each with room for `bytes`, and one of them.
    void reserveTexts(std::size_t count, std::size_t bytes);
    std::vector<char> spareText();
    void keepText(std::vector<char> text) { spareTexts.push_back(std::move(text)); }

private:
    bool ready(std::size_t block, std::size_t builtCells) const;

    const Level& level;
    const bool quiet;
    std::vector<std::unique_ptr<Block>> blocks;
    std::size_t nextParse = 0;
    std::size_t parsedBlocks = 0;
    std::size_t printedBlocks = 0;
    std::vector<std::vector<char>> spareTexts;
};
