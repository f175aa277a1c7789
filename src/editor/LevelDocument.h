#pragma once

#include "editor/BackgroundJob.h"
#include "editor/LevelFileGuard.h"
#include "editor/LevelListener.h"
#include "editor/Paint.h"
#include "framework/Announcer.h"
#include "level/EditHistory.h"
#include "level/Level.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The level being edited, with its history: the one way to change either.
// Every edit goes through it, a paint into the open stroke or a change of
// its own, becomes a step that undo takes back whole, prints the line that
// tells the user what happened, and is told to every listener. It knows
// whether the level differs from the one last read or written, and which
// cells are selected.
//
// A change of many cells, and the save of a large level, is made beside the
// game, on a thread the document starts and joins, one at a time: the grid
// is read-only meanwhile (the game's thread goes on reading it), and the
// change lands as one step, in one update, by swapping in the grid built
// beside it. Another change asked meanwhile is refused with a line; only
// a save lets paints go on, each row handing its cells to the save first.
// Which changes run beside the game is decided by the cells they touch,
// never by time, so the same input always prints the same lines.
class LevelDocument {
public:
    // Changes of at least this many cells, and saves of a level of at least
    // as many, run beside the game: in one update they would make a frame late.
    static constexpr std::size_t defaultBesideTheGame = std::size_t{1} << 16;
    struct Beside {
        std::size_t fromCells = defaultBesideTheGame;
        // Each change waits to land before the call that asked for it
        // returns: for checks that compare every change with what it should be.
        bool waitForEach = false;
    };

    // Edits `level`, which is its owner's and outlives it, printing its lines on `out`.
    explicit LevelDocument(Level& level, std::ostream& out = std::cout);
    // The same, saying its lines through the game's announcer, which outlives it.
    LevelDocument(Level& level, Announcer& announcer);
    // The same history, listeners and saved state as `other`, editing
    // `level`, a copy of the other's level: for a walk through the history
    // that must leave the other as it is.
    LevelDocument(Level& level, const LevelDocument& other);
    // A copy would edit the same level.
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;
    // Waits for the work beside the game, which it does not land.
    ~LevelDocument();

    const Level& level() const { return grid; }
    const EditHistory& history() const { return edits; }
    // The most bytes the history keeps (EditHistory::defaultByteLimit by
    // default), its own and that of every history after a load.
    void limitHistory(std::size_t bytes) { edits.setByteLimit(bytes); }
    // Counts the changes made so far: a view of the level made at one count
    // is still true at the same count.
    std::uint64_t revision() const { return changes; }

    void setBeside(Beside settings) { beside = settings; }
    // Whether a change of that many cells is made beside the game.
    bool runsBeside(std::size_t cells) const { return cells >= beside.fromCells; }
    std::size_t besideFrom() const { return beside.fromCells; }
    // How far the work beside the game has come, from 0 to 1, while there is any.
    std::optional<float> progress() const;
    // Lands the work beside the game once it is done: the level changes as
    // one step, the listeners are told and its line is printed. The game
    // calls it at every update.
    void update();
    // Waits for the work beside the game and lands it.
    void finishWork();

    // A listener must outlive the document or leave it first; leaving, it
    // waits for the work beside the game, which may be calling it.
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
    // The level's info line and its tileset's name, as its properties set
    // them: one step of the history, said in a line.
    void setWords(const std::string& infoLine, const std::string& tilesetName);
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

    using PaintCells = std::function<Painted(const Paint&)>;
    // Paints made together, as `make` makes them with `paint` from what it
    // reads of `level`, and the line they print once made (none when it
    // returns it empty). `cells` is what the caller expects them to touch:
    // below besideFrom() they are made at once, as paint() makes them;
    // from it on, beside the game, landing in a later update as one step
    // (`step` OfItsOwn; closing the open stroke first) or in the open stroke.
    // `then` follows the line, once the paints are made.
    struct EditLines {
        EditLines(std::string line = {}) : line(std::move(line)) {}
        // What the maker would have said before it painted, had it painted
        // at once (a cut's copy): it comes before anything the step says of
        // the history, then `line`.
        std::string beforePaint;
        std::string line;
    };
    using PaintJob = std::function<EditLines(const Level& level, const PaintCells& paint)>;
    void edit(std::size_t cells, Paint::Step step, PaintJob make, std::function<void()> then = {});

    // Prints a line of the editor's that goes with no edit (a selection, a copy).
    void say(const std::string& line) { voice->say(line); }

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
    struct Work;

    void replay(bool redo);
    // Whether the level may change now: not while work runs beside the
    // game, but for a paint while a save runs. Says why not once for each work.
    bool mayChange(bool paint);
    // Starts `work`, with its step made beside the game by `make`.
    void startWork(std::unique_ptr<Work> started, std::function<void(Work&, BackgroundJob::Progress&)> make);
    // The listeners' prepare calls for the work's change, on its thread.
    void prepareListeners(Work& work);
    void land(Work& work);
    // What the finished work leaves (the grid it replaced) is freed on a
    // thread of its own: millions of cells take longer than a frame to free.
    void dispose(std::unique_ptr<Work> done);
    // Whether a save going on is to be handed the rows of `target` that change.
    bool keepsRowsOf(const Level& target) const;
    // One cell of a paint into `target`, recorded in `history`, which are
    // the document's own or a copy beside the game. True when it changed.
    bool paintCell(Level& target, EditHistory& history, const Paint& paint, sf::Vector2i cell, Painted& painted);
    // The paint's cells but the fast path's one; `changed` (if any) gets the
    // index of each changed cell, `area` their bounds.
    Painted paintInto(
        Level& target, EditHistory& history, const Paint& paint, std::vector<std::size_t>* changed, CellRect& area);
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
    // What the level's info line and tileset are now, in a line.
    std::string wordsLine() const;
    // Lines held in one text, each with its line end, said as one answer.
    void sayLines(const std::string& lines);
    // The line of a stroke's painted cell: `words`, then the cell.
    void sayPainted(const char* words, sf::Vector2i cell);

    std::shared_ptr<Announcer> voice; // its own, or the game's (not owned)
    Level& grid;
    Beside beside;
    std::unique_ptr<Work> work;                // the work beside the game, until it lands
    std::unique_ptr<BackgroundJob> freeing;    // what the last work left, being freed
    EditHistory edits;
    LevelFileGuard fileGuard{*voice};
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
