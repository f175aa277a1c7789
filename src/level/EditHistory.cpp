/*
 * Records edits to a level as steps that can be undone and redone, holding for each step just what
 * it takes to go either way. Single-cell edits gather in an open stroke, which endStroke turns
 * into one step; the larger edits close that stroke first and then hand their own step to commit.
 * The steps stand in one queue whose last undoneSteps entries are the undone ones, so undo and
 * redo move that border and replay the step beside it. A replay can also be split into
 * beginReplay, makeApart and finishReplay, which builds the new grid in a copy and swaps it in at
 * the end. The level is passed to each call, and the steps fit it as long as its changes go
 * through here.
 */
#include "level/EditHistory.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include <unistd.h>

EditHistory::Step::Step() = default;

// Gives the slot that tells where in the stroke a cell is recorded: 0 for not yet, otherwise its
// position plus one, so the third change of a stroke is stored as 3. This spares setBlock a search
// through the stroke. The array is made on first use and made anew when the grid's cell count
// differs, then filled again from the stroke so far.
std::uint32_t& EditHistory::StrokeIndex::slot(
    std::size_t cells, std::uint32_t cell, const std::vector<CellChange>& stroke)
{
    if (!slots || count != cells) {
        // calloc because 0 has to mean "not recorded" in each slot from the start.
        slots.reset(static_cast<std::uint32_t*>(std::calloc(cells, sizeof(std::uint32_t))));
        if (!slots)
            throw std::bad_alloc();
        count = cells;
        // A grid that lost rows behind the history's back keeps its width and
        // with it the stroke, whose cells past the new end have no slot.
        for (std::size_t i = 0; i < stroke.size(); ++i)
            if (stroke[i].cell < cells)
                slots[stroke[i].cell] = static_cast<std::uint32_t>(i + 1);
    }
    return slots[cell];
}

// Zeroes the slots the stroke used and keeps the array for the next one, so the cost follows the
// length of the stroke and not the size of the grid. It needs the stroke's full list of cells: a
// slot left behind would point a later stroke at an entry that is not its own.
void EditHistory::StrokeIndex::clear(const std::vector<CellChange>& stroke)
{
    if (!slots)
        return;
    for (const CellChange& change : stroke)
        if (change.cell < count)
            slots[change.cell] = 0;
}

void EditHistory::beginStroke()
{
    if (!stroke)
        stroke.emplace();
}

// Records the change of all visited cells as one step, with the two blocks stored once in the
// step's table. The old block is taken to be `from` and is not read from the grid, so `cells` must
// visit cells that hold `from`, or undo would put back the wrong block. `count` just reserves
// room; the result is the number of cells visited.
std::size_t EditHistory::replaceAll(
    Level& level, const CellVisits& cells, std::size_t count, const LevelBlock& from, const LevelBlock& to)
{
    endStroke();
    if (sameBlock(from, to))
        return 0;
    Step step;
    step.width = level.width;
    const BlockTable::Id before = step.blocks.add(from);
    const BlockTable::Id after = step.blocks.add(to);
    step.cells.reserve(count);
    cells([&](sf::Vector2i cell) {
        const std::size_t at = level.indexOf(cell.x, cell.y);
        step.cells.push_back(CellChange{static_cast<std::uint32_t>(at), before, after});
        step.area.include(cell);
        level.blocks[at] = to;
    });
    if (step.cells.empty())
        return 0;
    const std::size_t changed = step.cells.size();
    commit(std::move(step));
    return changed;
}

// Closes the open stroke and commits what is left of it. If each cell ended as it began, nothing
// is committed, and undone steps stay redoable.
void EditHistory::endStroke()
{
    if (!stroke)
        return;
    Step step = std::move(*stroke);
    stroke.reset();
    // Before the erase below: the index must be cleared with all the cells it has slots for,
    // including those about to be dropped.
    index.clear(step.cells);
    // A cell painted and erased again within one stroke ends where it began.
    // The table keeps each block once, so equal numbers are equal blocks.
    auto& cells = step.cells;
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                    [](const CellChange& change) { return change.before == change.after; }),
        cells.end());
    if (!cells.empty())
        commit(std::move(step));
}

// Sets one cell as part of the open stroke, opening one if needed. A cell keeps the `before` of
// its first change and takes the `after` of its latest: A to B and then B to C is one entry, A to
// C. Returns false, recording nothing, for a cell outside the grid or one that already holds the
// block.
bool EditHistory::setBlock(Level& level, int x, int y, const LevelBlock& block)
{
    if (x < 0 || y < 0 || x >= level.width || y >= level.height)
        return false;
    const std::size_t at = level.indexOf(x, y);
    LevelBlock& current = level.blocks[at];
    if (sameBlock(current, block))
        return false;
    // The cells of a stroke are kept by their place in the grid: a grid of
    // another width would put them elsewhere, so it starts a stroke of its own.
    if (stroke && !stroke->cells.empty() && stroke->width != level.width)
        endStroke();
    beginStroke();
    Step& open = *stroke;
    open.width = level.width;
    std::uint32_t& slot = index.slot(level.blocks.size(), static_cast<std::uint32_t>(at), open.cells);
    const BlockTable::Id after = open.blocks.add(block);
    if (slot != 0) {
        open.cells[slot - 1].after = after;
    } else {
        // The old block goes into the table here, before the assignment below overwrites it in the
        // grid.
        open.cells.push_back(CellChange{static_cast<std::uint32_t>(at), open.blocks.add(current), after});
        slot = static_cast<std::uint32_t>(open.cells.size());
        open.area.include({x, y});
    }
    current = block;
    return true;
}

// Runs the changes through setBlock as a stroke of their own, so cells outside the grid are
// skipped and a cell set twice counts once. Returns the number of cells that really differ
// afterwards.
std::size_t EditHistory::apply(Level& level, const ChangeSet& changes)
{
    endStroke();
    const std::uint64_t stateBefore = state();
    for (const ChangeSet::Cell& cell : changes.cells())
        setBlock(level, cell.x, cell.y, changes.block(cell));
    endStroke();
    // A commit gives the history a new state id, so an equal state means that no step was made.
    // The last change is then cleared, or callers would take the previous edit for this one.
    if (state() == stateBefore) {
        lastStep = 0;
        last = LastChange{};
        return 0;
    }
    return steps.back().cells.size();
}

void EditHistory::newLevel(Level& level, int width, int height)
{
    endStroke();
    // Moved out rather than copied: the old grid may be large.
    Grid old{std::move(level.blocks), level.width, level.height};
    try {
        level.newLevel(width, height);
    } catch (...) {
        // The old blocks go back into the level, and no step has been committed yet.
        level.blocks = std::move(old.blocks);
        throw;
    }
    Step step;
    step.whole = std::move(old);
    commit(std::move(step));
}

// Takes just the blocks and the size from `grid`; the level keeps its own info line and tileset
// name.
void EditHistory::replaceGrid(Level& level, Level grid)
{
    endStroke();
    Grid old{std::move(level.blocks), level.width, level.height};
    level.blocks = std::move(grid.blocks);
    level.width = grid.width;
    level.height = grid.height;
    Step step;
    step.whole = std::move(old);
    commit(std::move(step));
}

bool EditHistory::setWords(Level& level, std::string infoLine, std::string tilesetName)
{
    endStroke();
    if (infoLine == level.infoLine && tilesetName == level.tilesetFileName)
        return false;
    // The step keeps the old words while the level gets the new ones, so undo and redo are the
    // same swap.
    Words old{std::exchange(level.infoLine, std::move(infoLine)),
        std::exchange(level.tilesetFileName, std::move(tilesetName))};
    Step step;
    step.whole = std::move(old);
    commit(std::move(step));
    return true;
}

std::optional<std::string> EditHistory::resize(Level& level, int addColumns, int addRows)
{
    return resizeBy(level, addColumns, addRows, {0, 0});
}

std::optional<std::string> EditHistory::resizeFromTopLeft(Level& level, int addColumns, int addRows)
{
    // The shift equals the growth, so the new columns and rows appear at the left and top: adding
    // 2 columns and 1 row shifts the blocks by {2, 1}, and undo shifts by {-2, -1}.
    return resizeBy(level, addColumns, addRows, {addColumns, addRows});
}

std::optional<std::string> EditHistory::resizeBy(Level& level, int addColumns, int addRows, sf::Vector2i shift)
{
    // Asked before endStroke, so a refused resize leaves an open stroke open.
    if (std::optional<std::string> refused = level.resizeRefusal(addColumns, addRows))
        return refused;
    endStroke();
    Resize change{level.width, level.height, level.width + addColumns, level.height + addRows, shift, {}};
    change.removed = level.reshape(change.toWidth, change.toHeight, shift);
    // What a grow removed is nothing; what a shrink removed, undo puts back.
    Step step;
    step.whole = std::move(change);
    commit(std::move(step));
    return std::nullopt;
}

// Reshapes the level to one side of the resize, handing back the blocks that the other direction
// had removed and keeping those removed now. `removed` thus belongs to the side the level is not
// on. Returns the number of blocks handed back plus the number taken away.
std::size_t EditHistory::resizeTo(Level& level, Resize& resize, bool after)
{
    const std::size_t restored = resize.removed.size();
    resize.removed = after
        ? level.reshape(resize.toWidth, resize.toHeight, resize.shift, std::move(resize.removed))
        : level.reshape(resize.fromWidth, resize.fromHeight, -resize.shift, std::move(resize.removed));
    return restored + resize.removed.size();
}

std::size_t EditHistory::putCells(Level& level, const Step& step, bool after)
{
    // A step is undone and redone at the size it was made at, which the
    // steps after it have been taken back to; the check keeps a level
    // changed behind the history's back from being written past its end.
    const auto put = [&](const CellChange& change) {
        if (change.cell < level.blocks.size())
            level.blocks[change.cell] = step.blocks[after ? change.after : change.before];
    };
    // Undo runs backwards so that a cell listed twice would end at its earliest `before`: with 1
    // to 2 and then 2 to 3, forwards ends at 3 and backwards at 1.
    if (after)
        std::for_each(step.cells.begin(), step.cells.end(), put);
    else
        std::for_each(step.cells.rbegin(), step.cells.rend(), put);
    return step.cells.size();
}

// Closing the stroke first makes an unfinished stroke the step that is undone. With 5 steps and 1
// undone, the count becomes 2 and steps[3] is replayed.
std::optional<std::size_t> EditHistory::undo(Level& level)
{
    endStroke();
    if (undoableSteps() == 0)
        return std::nullopt;
    ++undoneSteps;
    return replay(level, steps[steps.size() - undoneSteps], false);
}

// An open stroke with changes is committed first, which discards the undone steps and leaves
// nothing to redo. The step is looked up before the count goes down: with 5 steps and 2 undone it
// is steps[3].
std::optional<std::size_t> EditHistory::redo(Level& level)
{
    endStroke();
    if (undoneSteps == 0)
        return std::nullopt;
    Step& step = steps[steps.size() - undoneSteps];
    --undoneSteps;
    return replay(level, step, true);
}

// Takes the level to the step's far side, `after` being true for redo. Words and grids are swapped
// with what the step holds, so they need no direction; cells and resizes do. Returns the number of
// cells touched, 0 for words.
std::size_t EditHistory::replay(Level& level, Step& step, bool after)
{
    noteReplayed(step, after);
    if (std::holds_alternative<std::monostate>(step.whole))
        return putCells(level, step, after);
    if (auto* words = std::get_if<Words>(&step.whole)) {
        std::swap(level.infoLine, words->infoLine);
        std::swap(level.tilesetFileName, words->tilesetName);
        recount(step);
        return 0;
    }
    auto* grid = std::get_if<Grid>(&step.whole);
    const std::size_t restored = grid ? swapGrid(level, *grid) : resizeTo(level, std::get<Resize>(step.whole), after);
    recount(step);
    return restored;
}

void EditHistory::recount(Step& step)
{
    // What a grid or a resize keeps is the other side of the step, of another size.
    bytes -= step.bytes;
    step.bytes = bytesOf(step);
    bytes += step.bytes;
}

void EditHistory::noteReplayed(const Step& step, bool after)
{
    lastStep = step.id;
    last = changeOf(step, after);
}

// Moves the open stroke with its index, since the slots are positions in that stroke's cells and
// mean nothing without it.
void EditHistory::handStrokeTo(EditHistory& apart)
{
    apart.stroke = std::move(stroke);
    apart.index = std::move(index);
    // A moved-from optional still holds a value, so without the reset an emptied step would pass
    // for an open stroke.
    stroke.reset();
}

void EditHistory::takeStrokeFrom(EditHistory& apart)
{
    stroke = std::move(apart.stroke);
    index = std::move(apart.index);
    apart.stroke.reset();
}

// Closes the stroke of `apart` and takes over its newest step. commit gives the step an id and a
// predecessor from this history and discards the undone steps here. If `apart` has no step, the
// stroke open here is left alone.
void EditHistory::adoptStep(EditHistory& apart)
{
    apart.endStroke();
    if (apart.steps.empty())
        return;
    endStroke();
    commit(std::move(apart.steps.back()));
    apart.steps.pop_back();
}

// Picks the step to replay without moving the undone count yet. With 5 steps and 2 undone, redo
// picks index 3 and undo index 2. The steps must stay as they are until finishReplay or putBack,
// because the replay refers to its step by index, and a grid step is without its blocks meanwhile.
std::optional<EditHistory::Replay> EditHistory::beginReplay(bool redo)
{
    endStroke();
    if (redo ? undoneSteps == 0 : undoableSteps() == 0)
        return std::nullopt;
    Replay replay;
    replay.redo = redo;
    replay.step = redo ? steps.size() - undoneSteps : steps.size() - undoneSteps - 1;
    replay.change = changeOf(steps[replay.step], redo);
    // A replaced grid is moved out of the step, to come back as the grid it replaces.
    if (auto* grid = std::get_if<Grid>(&steps[replay.step].whole)) {
        replay.level.blocks = std::move(grid->blocks);
        replay.level.width = grid->width;
        replay.level.height = grid->height;
    }
    return replay;
}

// Tells how many cells the next replay would deal with, changing nothing. For grids and resizes it
// is the larger of the sizes before and after. An open stroke is not counted, as this cannot close
// it.
std::optional<std::size_t> EditHistory::replayCells(bool redo, const Level& level) const
{
    if (redo ? undoneSteps == 0 : undoableSteps() == 0)
        return std::nullopt;
    const Step& step = steps[redo ? steps.size() - undoneSteps : steps.size() - undoneSteps - 1];
    if (const auto* grid = std::get_if<Grid>(&step.whole))
        return std::max(grid->blocks.size(), level.blocks.size());
    if (const auto* resize = std::get_if<Resize>(&step.whole)) {
        const int width = redo ? resize->toWidth : resize->fromWidth;
        const int height = redo ? resize->toHeight : resize->fromHeight;
        // Sizes below zero are clamped before the cast, which would turn them into huge counts.
        return std::max(level.blocks.size(),
            static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)));
    }
    return step.cells.size();
}

// Builds the grid as it will be after the replay in a copy, leaving the level and the step
// untouched. A grid step needs no copy, since beginReplay already moved its blocks into the
// replay. For a words step the copy stays as it is, because there are no cells to put.
void EditHistory::makeApart(const Level& level, Replay& replay) const
{
    const Step& step = steps[replay.step];
    if (std::holds_alternative<Grid>(step.whole))
        return;
    replay.level.blocks = level.blocks;
    replay.level.width = level.width;
    replay.level.height = level.height;
    if (const auto* resize = std::get_if<Resize>(&step.whole)) {
        replay.restored = resize->removed.size();
        // The step's removed blocks are copied in, not moved, and the newly removed ones wait in
        // the replay until finishReplay exchanges them.
        replay.removed = replay.redo
            ? replay.level.reshape(resize->toWidth, resize->toHeight, resize->shift, resize->removed)
            : replay.level.reshape(resize->fromWidth, resize->fromHeight, -resize->shift, resize->removed);
        replay.restored += replay.removed.size();
        return;
    }
    replay.restored = putCells(replay.level, step, replay.redo);
}

// Swaps the prepared grid into the level and moves the undone count. The level must not have been
// edited since makeApart, as the swap would discard such edits. Except for a grid step, the
// level's former blocks stay in `replay` for the caller to free.
std::size_t EditHistory::finishReplay(Level& level, Replay& replay)
{
    Step& step = steps[replay.step];
    if (replay.redo)
        --undoneSteps;
    else
        ++undoneSteps;
    noteReplayed(step, replay.redo);
    std::swap(level.blocks, replay.level.blocks);
    std::swap(level.width, replay.level.width);
    std::swap(level.height, replay.level.height);
    if (auto* grid = std::get_if<Grid>(&step.whole)) {
        // The grid it replaced is the one the step keeps now; nothing is left to free.
        grid->blocks = std::move(replay.level.blocks);
        grid->width = replay.level.width;
        grid->height = replay.level.height;
        replay.level.blocks.clear();
        recount(step);
        return level.blocks.size();
    }
    if (auto* resize = std::get_if<Resize>(&step.whole)) {
        std::swap(resize->removed, replay.removed);
        recount(step);
    }
    if (auto* words = std::get_if<Words>(&step.whole)) {
        std::swap(level.infoLine, words->infoLine);
        std::swap(level.tilesetFileName, words->tilesetName);
        recount(step);
    }
    return replay.restored;
}

// Gives up a replay that was begun but not finished. Just a grid step had something taken out; its
// width and height were copied and are still there, and the undone count had not moved.
void EditHistory::putBack(Replay& replay)
{
    if (auto* grid = std::get_if<Grid>(&steps[replay.step].whole))
        grid->blocks = std::move(replay.level.blocks);
}

void EditHistory::forEachCellOf(const Replay& replay, const std::function<void(int x, int y)>& visit) const
{
    visitCells(steps[replay.step], visit);
}

EditHistory::LastChange EditHistory::changeOf(const Step& step, bool after)
{
    if (std::holds_alternative<Grid>(step.whole))
        return LastChange{LastChange::Kind::Grid, {}, {}};
    if (std::holds_alternative<Words>(step.whole))
        return LastChange{LastChange::Kind::Words, {}, {}};
    if (const auto* resize = std::get_if<Resize>(&step.whole))
        return LastChange{LastChange::Kind::Resize, after ? resize->shift : -resize->shift, {}};
    return LastChange{LastChange::Kind::Cells, {}, step.area};
}

std::size_t EditHistory::undoableSteps() const
{
    return steps.size() - undoneSteps;
}

// Each changed cell counts as two blocks, before and after, although the step stores table numbers
// for them.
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

// Names the level's content by the id of the newest step not undone. With ids 4, 5 and 6 and one
// undone it is 5; a new edit then gets 7, so it cannot be mistaken for the discarded 6. Changes in
// an open stroke do not show here.
std::uint64_t EditHistory::state() const
{
    const std::size_t done = undoableSteps();
    if (done > 0)
        return steps[done - 1].id;
    // Everything undone: the state the oldest kept step started from.
    return steps.empty() ? 0 : steps.front().previous;
}

// True also when the changes cancel out, since such cells are dropped no earlier than endStroke.
bool EditHistory::strokeOpenWithChanges() const
{
    return stroke && !stroke->cells.empty();
}

// Finds the step by id because it may have been dropped meanwhile; then nothing is visited.
void EditHistory::forEachCellOfLastStep(const std::function<void(int x, int y)>& visit) const
{
    const auto step = std::find_if(steps.begin(), steps.end(), [this](const Step& s) { return s.id == lastStep; });
    if (step != steps.end())
        visitCells(*step, visit);
}

// Turns places in the grid back into coordinates with the width the step was made at: at width 10,
// cell 23 is x 3, y 2. Steps that changed the whole grid, the size or the words visit nothing.
void EditHistory::visitCells(const Step& step, const std::function<void(int x, int y)>& visit)
{
    if (!std::holds_alternative<std::monostate>(step.whole) || step.width <= 0)
        return;
    const auto width = static_cast<std::uint32_t>(step.width);
    for (const CellChange& change : step.cells)
        visit(static_cast<int>(change.cell % width), static_cast<int>(change.cell / width));
}

void EditHistory::commit(Step step)
{
    // Read before the undone steps are erased. If all steps are undone and older ones were
    // dropped, the state is the `previous` of the first one, say 3; after the erase the queue
    // would be empty and the state 0.
    step.previous = state();
    step.id = ++lastId;
    lastStep = step.id;
    last = changeOf(step, true);
    // A new edit after an undo makes the undone steps unreachable.
    for (auto undone = steps.end() - static_cast<std::ptrdiff_t>(undoneSteps); undone != steps.end(); ++undone)
        bytes -= undone->bytes;
    steps.erase(steps.end() - static_cast<std::ptrdiff_t>(undoneSteps), steps.end());
    undoneSteps = 0;
    step.bytes = bytesOf(step);
    bytes += step.bytes;
    steps.push_back(std::move(step));
    // Drops the oldest steps until both limits hold. The byte limit spares the newest step, so one
    // edit larger than the whole limit can still be undone. droppedForBytes counts just the steps
    // that the step limit alone would have kept.
    while (steps.size() > maxSteps || (steps.size() > 1 && bytes > mostBytes)) {
        if (steps.size() <= maxSteps)
            ++droppedForBytes;
        bytes -= steps.front().bytes;
        steps.pop_front();
        dropped = true;
    }
}

// A quarter of the physical memory, or 1 GiB where the system does not tell.
std::size_t EditHistory::defaultByteLimit()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::size_t{1} << 30;
    // Divided before multiplying, to keep the product small: 2097152 pages of 4096 bytes give
    // 524288 * 4096, which is 2 GiB.
    return static_cast<std::size_t>(pages) / 4 * static_cast<std::size_t>(pageSize);
}

// Estimates the memory a step holds. It goes by capacity, not size, since reserved room is taken
// up too. commit and recount keep the sum of these in `bytes`, so a step whose content changes
// must be recounted.
std::size_t EditHistory::bytesOf(const Step& step)
{
    // A block's long name is on the heap beside it; a grid's names are
    // nearly all short, and counting them would cost a walk of the grid.
    const auto blocksOf = [](const std::vector<LevelBlock>& blocks) { return blocks.capacity() * sizeof(LevelBlock); };
    std::size_t total = sizeof(Step) + step.cells.capacity() * sizeof(CellChange);
    for (std::size_t id = 0; id < step.blocks.size(); ++id)
        total += sizeof(LevelBlock) + 2 * sizeof(void*) + step.blocks[static_cast<BlockTable::Id>(id)].name.capacity();
    if (const auto* grid = std::get_if<Grid>(&step.whole))
        total += blocksOf(grid->blocks);
    if (const auto* resize = std::get_if<Resize>(&step.whole))
        total += blocksOf(resize->removed);
    if (const auto* words = std::get_if<Words>(&step.whole))
        total += words->infoLine.capacity() + words->tilesetName.capacity();
    return total;
}

std::size_t EditHistory::swapGrid(Level& level, Grid& grid)
{
    // Swapped, not copied: undo and redo of a grid replacement cost no allocation.
    std::swap(level.blocks, grid.blocks);
    std::swap(level.width, grid.width);
    std::swap(level.height, grid.height);
    return level.blocks.size();
}
