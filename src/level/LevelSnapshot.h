#pragma once

#include "level/Level.h"
#include "level/LevelBlock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The level as it was at one moment, written on another thread while the
// game goes on editing it: the rows are read from the grid itself, and an
// edit about to change a row that has not been written yet first hands the
// row, as it was, to the snapshot (copy on write, a row at a time), so the
// text written is the level of that moment whatever is edited meanwhile.
// Nothing may resize or replace the grid while it is written.
class LevelSnapshot {
public:
    explicit LevelSnapshot(const Level& level);

    // On the editing thread, before any cell of `row` changes.
    void beforeChanging(int row);
    // The text of a save, as Level::write makes it; `rowWritten` is told
    // after each row. On any thread, once.
    void write(std::ostream& out, const std::function<void()>& rowWritten);
    int rows() const { return height; }
    // Rows edits handed over so far: what editing during the write cost.
    std::size_t rowsHanded() const;

private:
    const Level& level;
    const int width;
    const int height;
    const std::string header;
    mutable std::mutex lock;
    int written = 0; // rows before it are the writer's own: edits need not keep them
    std::unordered_map<int, std::vector<LevelBlock>> kept;
    std::size_t handed = 0;
};
