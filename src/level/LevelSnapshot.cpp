/*
 * Turns the grid into text row by row while edits go on, with one mutex deciding for each row who
 * comes first. An edit that comes before the writer leaves a copy in `kept`, which the writer then
 * uses up; one that comes after leaves nothing.
 */
#include "level/LevelSnapshot.h"

#include "level/RowText.h"

#include <ostream>
#include <string_view>
#include <utility>

LevelSnapshot::LevelSnapshot(const Level& level)
    : level(level), width(level.width), height(level.height),
      header(RowText::header(level.width, level.height, level.infoLine, level.tilesetFileName))
{
}

void LevelSnapshot::beforeChanging(int row)
{
    const std::lock_guard<std::mutex> guard(lock);
    // With `written` at 3, rows 0 to 2 are already text. A row kept before is not copied again:
    // the grid may hold its first edit by now.
    if (row < written || row >= height || kept.count(row) != 0)
        return;
    const auto start = level.blocks.begin() + static_cast<std::ptrdiff_t>(level.indexOf(0, row));
    kept.emplace(row, std::vector<LevelBlock>(start, start + width));
    ++handed;
}

void LevelSnapshot::write(std::ostream& out, const std::function<void()>& rowWritten)
{
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    RowText rows;
    for (int y = 0; y < height && out; ++y) {
        std::string_view text;
        {
            // The row's text is made under the lock, so no edit changes it
            // meanwhile: a few microseconds that an edit of it may wait.
            const std::lock_guard<std::mutex> guard(lock);
            const auto keptRow = kept.find(y);
            if (keptRow != kept.end()) {
                text = rows.of(keptRow->second.data(), width);
                kept.erase(keptRow);
            } else {
                text = rows.of(level.blocks.data() + level.indexOf(0, y), width);
            }
            written = y + 1;
        }
        // Outside the lock, so that a slow stream holds up no edit.
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        rowWritten();
    }
}

std::size_t LevelSnapshot::rowsHanded() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return handed;
}
