#include "level/EditHistory.h"

#include <algorithm>
#include <cstdint>
#include <utility>

void EditHistory::beginStroke()
{
    if (!stroke)
        stroke.emplace();
}

void EditHistory::endStroke()
{
    if (!stroke)
        return;
    Step step = std::move(*stroke);
    stroke.reset();
    // A cell painted and erased again within one stroke ends where it began.
    auto& cells = step.cells;
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                    [](const CellChange& change) { return sameBlock(change.before, change.after); }),
        cells.end());
    if (!cells.empty())
        commit(std::move(step));
}

bool EditHistory::setBlock(Level& level, int x, int y, const LevelBlock& block)
{
    if (x < 0 || y < 0 || x >= level.width || y >= level.height)
        return false;
    const LevelBlock before = level.getBlock(x, y);
    if (sameBlock(before, block))
        return false;
    level.setBlock(x, y, block);
    beginStroke();
    auto& cells = stroke->cells;
    // A stroke passes over few cells, so a linear search costs less than an index would.
    auto seen = std::find_if(cells.begin(), cells.end(),
        [x, y](const CellChange& change) { return change.x == x && change.y == y; });
    if (seen != cells.end())
        seen->after = block;
    else
        cells.push_back(CellChange{x, y, before, block});
    return true;
}

void EditHistory::newLevel(Level& level, int width, int height)
{
    endStroke();
    // Moved out rather than copied: the old grid may be large.
    Grid old{std::move(level.blocks), level.width, level.height};
    try {
        level.newLevel(width, height);
    } catch (...) {
        level.blocks = std::move(old.blocks);
        throw;
    }
    commit(Step{{}, std::move(old)});
}

std::optional<std::string> EditHistory::resize(Level& level, int addColumns, int addRows)
{
    // A header with a negative size reads as a grid with no cell; there is no edge to move.
    if (level.width < 0 || level.height < 0)
        return std::string("the level has no grid (Control+N makes one)");
    const std::int64_t width = static_cast<std::int64_t>(level.width) + addColumns;
    const std::int64_t height = static_cast<std::int64_t>(level.height) + addRows;
    if ((addColumns < 0 && width < 1) || (addRows < 0 && height < 1))
        return std::string("a level keeps at least 1 x 1 cells");
    // Rows count even with no column, as they do for a new level or a read
    // (each is a line of the saved file, which could not be read back), and
    // so do columns, which would otherwise pass the range of an int.
    if (width * height > Level::maxCells || width > Level::maxCells || height > Level::maxCells)
        return "a level holds at most " + std::to_string(Level::maxCells) + " cells (4096 x 4096)";
    endStroke();
    Resize step{level.width, level.height, static_cast<int>(width), static_cast<int>(height), {}};
    step.removed = reshape(level, step.toWidth, step.toHeight, {});
    // What a grow removed is nothing; what a shrink removed, undo puts back.
    commit(Step{{}, std::move(step)});
    return std::nullopt;
}

std::size_t EditHistory::resizeTo(Level& level, Resize& resize, bool after)
{
    const std::size_t restored = resize.removed.size();
    resize.removed = after ? reshape(level, resize.toWidth, resize.toHeight, std::move(resize.removed))
                           : reshape(level, resize.fromWidth, resize.fromHeight, std::move(resize.removed));
    return restored + resize.removed.size();
}

std::vector<LevelBlock> EditHistory::reshape(Level& level, int width, int height, std::vector<LevelBlock> fill)
{
    // The grid is rearranged in place, row by row, so removing a column or a
    // row of a large level needs no second grid; only growing past the
    // vector's room moves it once. Everything that can fail to allocate
    // happens before the first cell moves, so a failure leaves the level whole.
    std::vector<LevelBlock>& blocks = level.blocks;
    const std::size_t oldWidth = static_cast<std::size_t>(level.width);
    const std::size_t oldHeight = static_cast<std::size_t>(level.height);
    const std::size_t newWidth = static_cast<std::size_t>(width);
    const std::size_t newHeight = static_cast<std::size_t>(height);
    const std::size_t keptWidth = std::min(oldWidth, newWidth);
    const std::size_t keptHeight = std::min(oldHeight, newHeight);
    const std::size_t total = newWidth * newHeight;

    std::vector<LevelBlock> lost;
    lost.reserve(oldWidth * oldHeight - keptWidth * keptHeight);
    if (total > blocks.size()) {
        blocks.reserve(total);
        blocks.resize(total);
    }

    for (std::size_t y = 0; y < oldHeight; ++y)
        for (std::size_t x = 0; x < oldWidth; ++x)
            if (x >= keptWidth || y >= keptHeight)
                lost.push_back(std::move(blocks[y * oldWidth + x]));
    // A narrower grid moves each kept cell towards the front, a wider one
    // towards the back: walked in that order, no cell is overwritten before it moves.
    // A cell that stays at its index (the first row) is not moved onto itself:
    // that would empty its name.
    if (newWidth < oldWidth) {
        for (std::size_t y = 1; y < keptHeight; ++y)
            for (std::size_t x = 0; x < keptWidth; ++x)
                blocks[y * newWidth + x] = std::move(blocks[y * oldWidth + x]);
    } else if (newWidth > oldWidth) {
        for (std::size_t y = keptHeight; y-- > 1;)
            for (std::size_t x = keptWidth; x-- > 0;)
                blocks[y * newWidth + x] = std::move(blocks[y * oldWidth + x]);
    }
    blocks.resize(total);

    std::size_t nextFill = 0;
    for (std::size_t y = 0; y < newHeight; ++y)
        for (std::size_t x = 0; x < newWidth; ++x)
            if (x >= keptWidth || y >= keptHeight)
                blocks[y * newWidth + x] = nextFill < fill.size() ? std::move(fill[nextFill++]) : LevelBlock();
    level.width = width;
    level.height = height;
    return lost;
}

std::optional<std::size_t> EditHistory::undo(Level& level)
{
    endStroke();
    if (undoableSteps() == 0)
        return std::nullopt;
    ++undoneSteps;
    Step& step = steps[steps.size() - undoneSteps];
    if (auto* grid = std::get_if<Grid>(&step.whole))
        return swapGrid(level, *grid);
    if (auto* resize = std::get_if<Resize>(&step.whole))
        return resizeTo(level, *resize, false);
    for (auto change = step.cells.rbegin(); change != step.cells.rend(); ++change)
        level.setBlock(change->x, change->y, change->before);
    return step.cells.size();
}

std::optional<std::size_t> EditHistory::redo(Level& level)
{
    endStroke();
    if (undoneSteps == 0)
        return std::nullopt;
    Step& step = steps[steps.size() - undoneSteps];
    --undoneSteps;
    if (auto* grid = std::get_if<Grid>(&step.whole))
        return swapGrid(level, *grid);
    if (auto* resize = std::get_if<Resize>(&step.whole))
        return resizeTo(level, *resize, true);
    for (const CellChange& change : step.cells)
        level.setBlock(change.x, change.y, change.after);
    return step.cells.size();
}

std::size_t EditHistory::undoableSteps() const
{
    return steps.size() - undoneSteps;
}

std::size_t EditHistory::redoableSteps() const
{
    return undoneSteps;
}

std::size_t EditHistory::storedBlocks() const
{
    std::size_t count = 0;
    for (const Step& step : steps) {
        count += step.cells.size() * 2;
        if (const auto* grid = std::get_if<Grid>(&step.whole))
            count += grid->blocks.size();
        if (const auto* resize = std::get_if<Resize>(&step.whole))
            count += resize->removed.size();
    }
    return count;
}

void EditHistory::commit(Step step)
{
    // A new edit after an undo makes the undone steps unreachable.
    steps.erase(steps.end() - static_cast<std::ptrdiff_t>(undoneSteps), steps.end());
    undoneSteps = 0;
    steps.push_back(std::move(step));
    if (steps.size() > maxSteps)
        steps.pop_front();
}

std::size_t EditHistory::swapGrid(Level& level, Grid& grid)
{
    // Swapped, not copied: undo and redo of a grid replacement cost no allocation.
    std::swap(level.blocks, grid.blocks);
    std::swap(level.width, grid.width);
    std::swap(level.height, grid.height);
    return level.blocks.size();
}
