#pragma once

#include "level/LevelBlock.h"

#include <optional>
#include <string>
#include <string_view>

// Reads one row line of a level file into that row's cells, which hold
// "Empty" blocks already: the line's first `width` block texts, in place. A
// text that can't be read leaves its cell "Empty" and adds the reader's two
// lines about it to `messages`, for the caller to print in row order.
class RowParser {
public:
    RowParser(const std::string& fileName, std::string& messages) : fileName(fileName), messages(messages) {}

    void parse(std::string_view line, int y, LevelBlock* row, int width);
    // One block text, "name,tileX,tileY,solid,platform", as a row's are read;
    // nothing for one the reader would report.
    static std::optional<LevelBlock> block(std::string_view text);

private:
    void reportUnparsable(int x, int y, std::string_view piece);

    const std::string& fileName; // the name the messages give
    std::string& messages;       // whole lines, each ended by '\n'
};
