/*
 * Moves each block of row text through its stages: handed over, parsed, then its messages taken
 * and its buffer kept for reuse. Counters into one growing vector track the stages, so a block
 * keeps its index and its slot is only emptied at the end.
 */
#include "level/RowBlocks.h"

#include "level/RowParser.h"

#include <iostream>
#include <string_view>
#include <utility>

void RowBlocks::add(std::unique_ptr<Block> block)
{
    blocks.push_back(std::move(block));
}

std::size_t RowBlocks::parsable(std::size_t builtCells) const
{
    std::size_t count = 0;
    // Stops at the first block that isn't ready: with blocks in row order, those after it need
    // cells further on.
    for (std::size_t block = nextParse; block < blocks.size() && ready(block, builtCells); ++block)
        ++count;
    return count;
}

bool RowBlocks::canTake(std::size_t builtCells) const
{
    return nextParse < blocks.size() && ready(nextParse, builtCells);
}

RowBlocks::Block* RowBlocks::take()
{
    // Needs canTake() to hold first, as the index isn't checked here; the vector goes on owning
    // the block.
    return blocks[nextParse++].get();
}

void RowBlocks::parse(Block& block, LevelBlock* cells) const
{
    RowParser parser(level.fileName, block.messages);
    for (std::size_t i = 0; i < block.rows.size(); ++i) {
        const LineReader::Span row = block.rows[i];
        const int y = block.firstRow + static_cast<int>(i);
        parser.parse(std::string_view(block.text.data() + row.begin, row.length), y, cells + level.indexOf(0, y),
            level.width);
    }
}

void RowBlocks::complete(Block& block)
{
    block.parsed = true;
    ++parsedBlocks;
}

bool RowBlocks::takeMessages(std::string& messages)
{
    bool any = false;
    // With blocks 0 and 2 parsed but not 1, only 0 is taken; 2 waits for 1.
    while (printedBlocks < blocks.size() && blocks[printedBlocks]->parsed) {
        Block& block = *blocks[printedBlocks];
        messages += block.messages;
        spareTexts.push_back(std::move(block.text));
        blocks[printedBlocks].reset();
        ++printedBlocks;
        any = true;
    }
    return any;
}

// Each message line flushed, as the reader prints every message it makes.
void RowBlocks::print(const std::string& messages) const
{
    if (quiet)
        return;
    for (std::size_t start = 0; start < messages.size();) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string::npos)
            end = messages.size();
        std::cout.write(messages.data() + start, static_cast<std::streamsize>(end - start));
        std::cout << std::endl;
        // After a last line without '\n' this passes the size, which ends the loop.
        start = end + 1;
    }
}

void RowBlocks::reserveTexts(std::size_t count, std::size_t bytes)
{
    spareTexts.resize(count);
    for (std::vector<char>& text : spareTexts)
        text.reserve(bytes);
}

std::vector<char> RowBlocks::spareText()
{
    if (spareTexts.empty())
        return {};
    std::vector<char> text = std::move(spareTexts.back());
    spareTexts.pop_back();
    return text;
}

bool RowBlocks::ready(std::size_t block, std::size_t builtCells) const
{
    const Block& handed = *blocks[block];
    const int rowsEnd = handed.firstRow + static_cast<int>(handed.rows.size());
    // With firstRow 4 and three rows, rowsEnd is 7: the cells of rows 4 to 6 must be built.
    return level.indexOf(0, rowsEnd) <= builtCells;
}
