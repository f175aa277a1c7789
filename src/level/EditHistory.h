#pragma once

#include "level/BlockTable.h"
#include "level/CellRect.h"
#include "level/ChangeSet.h"
#include "level/Level.h"
#include "level/LevelBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Undo and redo for the editor. One step is one mouse stroke (every cell it
// changed, from a button press until all buttons are up), one change set (a
// rectangle, a fill, a paste), one replacement of the whole grid, or one
// resize at any edge, which the level makes (Level::reshape) and the history
// records. A paint step keeps only the cells it changed, a resize only the
// cells it removed; only a grid replacement keeps the old grid. Recording a
// cell costs the same whatever the step's or the level's size.
class EditHistory {
public:
    // At most this many of the newest steps can be undone, and of those only
    // as many as byteLimit() holds, however large (the newest always).
    static constexpr std::size_t maxSteps = 100;
    // A quarter of the machine's memory: a history of whole-level steps on
    // the largest level would otherwise outgrow any machine.
    static std::size_t defaultByteLimit();

    // Opens a stroke unless one is open; the following cell edits belong to it.
    void beginStroke();
    // Closes the open stroke; a stroke that changed nothing records nothing.
    void endStroke();
    // Sets every cell `cells` visits (each once, inside the grid, each
    // holding `from`) to `to`, as a step of its own: a fill's region, all
    // one block, whose two blocks are looked up once for all its cells
    // rather than compared cell by cell. Closes an open stroke first.
    // Returns the cells changed; `count` is how many there are.
    using CellVisits = std::function<void(const std::function<void(sf::Vector2i)>&)>;
    std::size_t replaceAll(
        Level& level, const CellVisits& cells, std::size_t count, const LevelBlock& from, const LevelBlock& to);

    // Sets the cell and records the change in the open stroke (opening one if
    // needed). Setting a cell to the block it already holds records nothing.
    // True when the cell changed.
    bool setBlock(Level& level, int x, int y, const LevelBlock& block);
    // Puts every cell of the set inside the grid into the level as one step
    // of its own (closing an open stroke first). Returns the cells changed.
    std::size_t apply(Level& level, const ChangeSet& changes);
    // Replaces the grid by an empty one, keeping the old grid for undo.
    void newLevel(Level& level, int width, int height);
    // Replaces the grid by the cells of `grid` (its other fields stay the
    // level's), as one step that keeps the old grid for undo.
    void replaceGrid(Level& level, Level grid);
    // Gives the level another info line and tileset name, as one step;
    // false, recording nothing, when both are the level's already.
    bool setWords(Level& level, std::string infoLine, std::string tilesetName);

    // Adds (a positive count) or removes (a negative one) columns at the right
    // and rows at the bottom, as one step. New cells are "Empty"; every other
    // cell keeps its place. A resize Level::resizeRefusal refuses leaves the
    // level as it was and returns the reason; nothing is returned when the
    // resize was made.
    std::optional<std::string> resize(Level& level, int addColumns, int addRows);
    // The same at the left and the top: every other cell moves with the
    // edge, so the level keeps its shape.
    std::optional<std::string> resizeFromTopLeft(Level& level, int addColumns, int addRows);

    // Each returns the number of cells restored, or nothing when there is no
    // step to undo or redo.
    std::optional<std::size_t> undo(Level& level);
    std::optional<std::size_t> redo(Level& level);

    // What a change of the history does to the level.
    struct LastChange {
        enum class Kind { Nothing, Cells, Resize, Grid, Words };
        Kind kind = Kind::Nothing;
        sf::Vector2i shift; // for a resize: where the cell that was at (0, 0) went
        CellRect area;      // for cells: every cell changed lies inside it
    };

    // A change too large for one update of the game is made apart, on a copy
    // of the level, by a history of its own (the job's), and lands here at
    // once. The open stroke goes with it, so that a paint into the stroke
    // (a stamp) stays part of it; the job's history hands it back.
    void handStrokeTo(EditHistory& apart);
    void takeStrokeFrom(EditHistory& apart);
    // The step `apart` made last (its stroke closed first), as this
    // history's newest step; nothing when it made none.
    void adoptStep(EditHistory& apart);

    // An undo or redo in three parts, for a step too large for one update:
    // begin names the step (and hands over a replaced grid it keeps, which
    // costs nothing to move), makeApart builds the level it leads to from a
    // copy of `level` on any thread while nothing changes the level or the
    // history, and finish puts that level in place at once, leaving the
    // grid it replaced in `replay.level` to be freed elsewhere.
    struct Replay {
        bool redo = false;
        std::size_t step = 0;  // its place among the steps
        std::size_t restored = 0;
        Level level;           // the level the step leads to, once made
        std::vector<LevelBlock> removed; // a resize's cells the other size holds
        LastChange change;     // what it does to the level
    };
    std::optional<Replay> beginReplay(bool redo);
    // The cells an undo or redo would change or move, the whole grid's for
    // a resize or a replaced grid; nothing when there is no step to take.
    std::optional<std::size_t> replayCells(bool redo, const Level& level) const;
    void makeApart(const Level& level, Replay& replay) const;
    std::size_t finishReplay(Level& level, Replay& replay);
    // A replay that will not be finished gives back what begin took.
    void putBack(Replay& replay);
    // Calls `visit` with every cell the replay's step changes; nothing for a
    // resize or a replaced grid, which change the whole level.
    void forEachCellOf(const Replay& replay, const std::function<void(int x, int y)>& visit) const;

    std::size_t undoableSteps() const;
    // Blocks the history keeps, over all its steps: what its memory grows with.
    std::size_t storedBlocks() const;
    // About the bytes its steps take, which a new step keeps within the
    // limit by dropping the oldest.
    std::size_t storedBytes() const { return bytes; }
    std::size_t byteLimit() const { return mostBytes; }
    void setByteLimit(std::size_t limit) { mostBytes = limit; }
    // Steps dropped to keep within byteLimit() since this was last asked.
    std::size_t takeDroppedForBytes() { return std::exchange(droppedForBytes, 0); }
    // Whether older steps than the oldest kept were dropped (by either
    // bound): an undo past the oldest then has something to say.
    bool droppedOldest() const { return dropped; }

    // Names the level's state as the done steps make it: two moments with
    // the same number and no open stroke between them have the same level.
    std::uint64_t state() const;
    // Whether the open stroke has changed a cell so far.
    bool strokeOpenWithChanges() const;

    // What the last apply, undo or redo did to the level.
    LastChange lastChange() const { return last; }
    // Calls `visit` with every cell the last apply, undo or redo changed
    // (for a resize or a new grid, nothing: the whole level changed).
    void forEachCellOfLastStep(const std::function<void(int x, int y)>& visit) const;

private:
    struct CellChange {
        std::uint32_t cell; // its index in the grid (Level::indexOf) at the step's width
        BlockTable::Id before;
        BlockTable::Id after;
    };
    struct Grid {
        std::vector<LevelBlock> blocks;
        int width = 0;
        int height = 0;
    };
    // A resize between two sizes. `shift` is where the old cell (0, 0) lands
    // in the new grid (a column added at the left moves it to (1, 0)).
    // `removed` holds the cells of the other size that the level does not
    // hold now, in row-major order: what going back to that size puts in
    // place (after a grow, nothing).
    struct Resize {
        int fromWidth = 0;
        int fromHeight = 0;
        int toWidth = 0;
        int toHeight = 0;
        sf::Vector2i shift;
        std::vector<LevelBlock> removed;
    };
    // The info line and tileset name that are not in the level now.
    struct Words {
        std::string infoLine;
        std::string tilesetName;
    };
    struct Step {
        // Defined with the source: an optional of a nested type with member
        // initializers needs its constructor declared before the class ends.
        Step();

        BlockTable blocks; // every block its cells were or became
        std::vector<CellChange> cells;
        int width = 0;     // the level's, for the cells' positions
        CellRect area;     // holds every cell of `cells`
        // Only for a grid replacement: the grid that is not in the level now
        // (the old one while the step is done, the new one while it is undone).
        // Only for a resize: the two sizes. Only for the level's words: the other words.
        std::variant<std::monostate, Grid, Resize, Words> whole;
        std::uint64_t id = 0;       // the state it leads to
        std::uint64_t previous = 0; // the state it starts from
        std::size_t bytes = 0;      // what it takes, as bytesOf counts
    };
    // Which cells of the grid the open stroke holds already, as one slot per
    // cell (the cell's place in the stroke, plus one). Made zero by the
    // system page by page as it is first touched, so that a stroke of a
    // few cells on a large grid costs a few pages, not the grid's size.
    class StrokeIndex {
    public:
        StrokeIndex() = default;
        StrokeIndex(const StrokeIndex&) {}
        StrokeIndex& operator=(const StrokeIndex&)
        {
            slots.reset();
            count = 0;
            return *this;
        }
        // Moved with the stroke it indexes, slots and all.
        StrokeIndex(StrokeIndex&& other) noexcept : slots(std::move(other.slots)), count(std::exchange(other.count, 0)) {}
        StrokeIndex& operator=(StrokeIndex&& other) noexcept
        {
            slots = std::move(other.slots);
            count = std::exchange(other.count, 0);
            return *this;
        }
        // The slot of cell `cell` of a grid of `cells`; a copy of the
        // history starts without slots, and they are made again here.
        std::uint32_t& slot(std::size_t cells, std::uint32_t cell, const std::vector<CellChange>& stroke);
        // Zeroes the slots of the stroke's cells, the only ones it set.
        void clear(const std::vector<CellChange>& stroke);

    private:
        struct Free {
            void operator()(std::uint32_t* slots) const { std::free(slots); }
        };
        std::unique_ptr<std::uint32_t[], Free> slots;
        std::size_t count = 0;
    };

    std::optional<std::string> resizeBy(Level& level, int addColumns, int addRows, sf::Vector2i shift);
    void commit(Step step);
    static std::size_t swapGrid(Level& level, Grid& grid);
    // Takes the level to the resize's size before (undo) or after it (redo),
    // returning the cells added and removed.
    static std::size_t resizeTo(Level& level, Resize& resize, bool after);
    static std::size_t putCells(Level& level, const Step& step, bool after);
    static void visitCells(const Step& step, const std::function<void(int x, int y)>& visit);
    // The bookkeeping of an undo (after false) or redo of `step`, made or about to be.
    void noteReplayed(const Step& step, bool after);
    // Takes the step back (undo) or makes it again, noting what it changed.
    std::size_t replay(Level& level, Step& step, bool after);
    // What making the step (after) or taking it back does to the level.
    static LastChange changeOf(const Step& step, bool after);
    // About the memory a step holds: its cells, its blocks and any grid or cells it keeps.
    static std::size_t bytesOf(const Step& step);
    // Counts again what a replayed grid or resize keeps.
    void recount(Step& step);

    std::deque<Step> steps;
    std::size_t undoneSteps = 0; // the newest steps that have been undone
    std::optional<Step> stroke;  // the stroke being drawn, not yet a step
    StrokeIndex index;
    std::uint64_t lastId = 0;    // the newest state given a number; 0 is the state before any step
    std::uint64_t lastStep = 0;  // the id of the step the last apply, undo or redo made or took back
    LastChange last;
    std::size_t bytes = 0; // of every step kept
    std::size_t mostBytes = defaultByteLimit();
    std::size_t droppedForBytes = 0;
    bool dropped = false;
};
