#include "level/EditHistory.h"

#include <algorithm>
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

void EditHistory::setBlock(Level& level, int x, int y, const LevelBlock& block)
{
    if (x < 0 || y < 0 || x >= level.width || y >= level.height)
        return;
    const LevelBlock before = level.getBlock(x, y);
    if (sameBlock(before, block))
        return;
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
    Step step;
    step.otherGrid = std::move(old);
    commit(std::move(step));
}

std::optional<std::size_t> EditHistory::undo(Level& level)
{
    endStroke();
    if (undoableSteps() == 0)
        return std::nullopt;
    ++undoneSteps;
    Step& step = steps[steps.size() - undoneSteps];
    if (step.otherGrid)
        return swapGrid(level, *step.otherGrid);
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
    if (step.otherGrid)
        return swapGrid(level, *step.otherGrid);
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
    for (const Step& step : steps)
        count += step.cells.size() * 2 + (step.otherGrid ? step.otherGrid->blocks.size() : 0);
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
