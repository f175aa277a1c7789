#pragma once

#include "editor/LevelFileGuard.h"
#include "editor/LevelListener.h"
#include "editor/Paint.h"
#include "level/EditHistory.h"
#include "level/Level.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

// The level being edited, with its history: the one way to change either.
// Every edit goes through it, a paint into the open stroke or a change of
// its own, becomes a step that undo takes back whole, prints the line that
// tells the user what happened, and is told to every listener. It knows
// whether the level differs from the one last read or written, and which
// cells are selected.
class LevelDocument {
public:
    // Edits `level`, which is its owner's and outlives it.
    explicit LevelDocument(Level& level, std::ostream& out = std::cout);
    // The same history, listeners and saved state as `other`, editing
    // `level`, a copy of the other's level: for a walk through the history
    // that must leave the other as it is.
    LevelDocument(Level& level, const LevelDocument& other);
    // A copy would edit the same level.
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;

    const Level& level() const { return grid; }
    const EditHistory& history() const { return edits; }
    // The most bytes the history keeps (EditHistory::defaultByteLimit by
    // default), its own and that of every history after a load.
    void limitHistory(std::size_t bytes) { edits.setByteLimit(bytes); }
    // Counts the changes made so far: a view of the level made at one count
    // is still true at the same count.
    std::uint64_t revision() const { return changes; }

    // A listener must outlive the document or leave it first.
    void addListener(LevelListener& listener);
    void removeListener(LevelListener& listener);

    // Reads the level file into the level, as the game's start does; the
    // history starts afresh. A file that fails leaves what the failed read
    // left, and so does the reader's own message; a file that is there and
    // could not be read says why.
    bool load(const std::string& fileName);
    // Writes the level; `savedLine` is printed once it is safely written.
    // The file read is never replaced unseen (LevelFileGuard): one that
    // could not be read is moved aside first, and one changed on disk since
    // is replaced only by the next save.
    bool save(const std::string& fileName, const std::string& savedLine);
    // Puts a level in place as if it had been read: the history starts afresh.
    void replace(Level level);
    // Whether the level differs from the one last read, written or put in
    // place: undoing back to that state makes it the same again.
    bool isModified() const;

    // The one way the editor changes cells: a stroke's cell, a rectangle, a
    // fill, a stamp, a move, a cut (see Paint). Cells outside the level are
    // left out. Only a stroke's cells print their lines here; what any
    // other paint says is for its maker to say.
    Painted paint(const Paint& paint);
    // Ends the open stroke: its cells become one step.
    void endStroke();

    // Prints a line of the editor's that goes with no edit (a selection, a copy).
    void say(const std::string& line) { out << line << std::endl; }

    // The cells selected, inside the level, or none. The selection is no
    // step of the history: undo leaves it. It moves with its cells when
    // the level is resized (keeping the part still inside) and goes when
    // the level is replaced or read.
    const std::optional<CellRect>& selection() const { return selected; }
    // The part of `cells` inside the level; none when no cell of it is.
    void select(const CellRect& cells);
    void clearSelection();

    // Control+N: an empty grid of this size, as one step.
    void newLevel(int width, int height);
    // The cells of another level (unsaved work kept from an earlier run) in
    // place of these, as one step, printing `line`.
    void replaceCells(Level with, const std::string& line);
    // Adds or removes columns and rows at the right and bottom, or (atTopLeft)
    // at the left and top; a refused resize says why and changes nothing.
    void resize(int addColumns, int addRows, bool atTopLeft);
    // Control+Z past the oldest step kept, when older ones were dropped,
    // says so once; a step that drops the oldest to keep the history within
    // its bytes says that once.
    void undo();
    void redo();

private:
    void saved();
    // A new history, as long as the old one's limit; nothing of it said yet.
    void startHistoryAfresh();
    // The line of steps dropped for the history's bytes, the first time.
    void sayIfStepsDropped();
    void tellCells(const CellRect& bounds, const LevelListener::ChangedCells& cells);
    void tellLastStep();
    void tellReplaced();
    void tellLoaded();
    void setSelection(const std::optional<CellRect>& cells);
    // The line of a stroke's painted cell: `words`, then the cell.
    void sayPainted(const char* words, sf::Vector2i cell);

    std::ostream& out;
    Level& grid;
    EditHistory edits;
    LevelFileGuard fileGuard{out};
    std::vector<LevelListener*> listeners;
    std::uint64_t savedState = 0;
    std::uint64_t changes = 0;
    std::optional<CellRect> selected;
    bool saidStepsDropped = false;
    bool saidNothingOlder = false; // since the last undo that took a step back
    std::vector<std::size_t> strokeCells; // a paint's changed cells by their index, kept for their room
    // The last painted cell's line, and the words of the kind it starts
    // with; room for them and for two numbers, a comma and the line end.
    static constexpr std::size_t lineNumbers = 2 * 11 + 2;
    std::array<char, 96 + lineNumbers> line{};
    const char* lineWords = nullptr;
    std::size_t lineStart = 0;
};
