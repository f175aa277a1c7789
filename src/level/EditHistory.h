#pragma once

#include "level/Level.h"
#include "level/LevelBlock.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Undo and redo for the editor. One step is one mouse stroke (every cell it
// changed, from a button press until all buttons are up), one replacement of
// the whole grid, or one resize by a column or a row. A paint step keeps only
// the cells it changed, a resize only the cells it removed; only a grid
// replacement keeps the old grid.
class EditHistory {
public:
    // At least this many of the newest steps can be undone.
    static constexpr std::size_t maxSteps = 100;

    // Opens a stroke unless one is open; the following cell edits belong to it.
    void beginStroke();
    // Closes the open stroke; a stroke that changed nothing records nothing.
    void endStroke();

    // Sets the cell and records the change in the open stroke (opening one if
    // needed). Setting a cell to the block it already holds records nothing.
    // True when the cell changed.
    bool setBlock(Level& level, int x, int y, const LevelBlock& block);
    // Replaces the grid by an empty one, keeping the old grid for undo.
    void newLevel(Level& level, int width, int height);

    // Adds (a positive count) or removes (a negative one) columns at the right
    // and rows at the bottom, as one step. New cells are "Empty"; every other
    // cell keeps its place. A size below 1 x 1 or above Level::maxCells cells
    // (or columns, or rows) is refused, as is any resize of a grid of negative size (read from a
    // header): the level stays as it was and the reason is returned.
    // Nothing is returned when the resize was made.
    std::optional<std::string> resize(Level& level, int addColumns, int addRows);

    // Each returns the number of cells restored, or nothing when there is no
    // step to undo or redo.
    std::optional<std::size_t> undo(Level& level);
    std::optional<std::size_t> redo(Level& level);

    std::size_t undoableSteps() const;
    std::size_t redoableSteps() const;
    // Blocks the history keeps, over all its steps: what its memory grows with.
    std::size_t storedBlocks() const;

private:
    struct CellChange {
        int x;
        int y;
        LevelBlock before;
        LevelBlock after;
    };
    struct Grid {
        std::vector<LevelBlock> blocks;
        int width = 0;
        int height = 0;
    };
    // A resize between two sizes. `removed` holds the cells of the other size
    // that the level does not hold now, in row-major order: what going back
    // to that size puts in place (after a grow, nothing).
    struct Resize {
        int fromWidth = 0;
        int fromHeight = 0;
        int toWidth = 0;
        int toHeight = 0;
        std::vector<LevelBlock> removed;
    };
    struct Step {
        std::vector<CellChange> cells;
        // Only for a grid replacement: the grid that is not in the level now
        // (the old one while the step is done, the new one while it is undone).
        // Only for a resize: the two sizes.
        std::variant<std::monostate, Grid, Resize> whole;
    };

    void commit(Step step);
    static std::size_t swapGrid(Level& level, Grid& grid);
    // Takes the level to the resize's size before (undo) or after it (redo),
    // returning the cells added and removed.
    static std::size_t resizeTo(Level& level, Resize& resize, bool after);
    // Gives the level the new size; cells it gains come from `fill` in
    // row-major order ("Empty" once it runs out). Returns the cells it lost,
    // in row-major order.
    static std::vector<LevelBlock> reshape(
        Level& level, int width, int height, std::vector<LevelBlock> fill);

    std::deque<Step> steps;
    std::size_t undoneSteps = 0; // the newest steps that have been undone
    std::optional<Step> stroke;  // the stroke being drawn, not yet a step
};
