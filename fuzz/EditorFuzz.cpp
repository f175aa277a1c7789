// Drives the level editor as the game does, through its level document and
// its tools, on a small level, in the order the input gives: strokes of
// every kind of brush in the kinds table (cell by cell as the stroke tool
// paints them, and as the mouse draws them through the tools, with the line
// of cells between two cursor cells, long jumps and cursors off the level
// included), rectangles with either button, fills, picks, selections and
// the moves of their cells, copies, cuts, deletes and pastes through a
// clipboard of its own and the stamps they make, new levels of good and bad
// sizes, resizes at every edge within the limits and past them, undo, redo,
// saves and loads. After every operation it checks that:
// the level is the one the model gives, cell for cell (and, with no stroke
// held, byte for byte as saved); the document printed exactly the lines the
// operation should print, and nothing else printed anything; the document
// is modified exactly when the level is not the one last saved or loaded
// (or a held stroke has changed a cell); a level saved and loaded again
// writes the same bytes; the line of cells between two cursor cells is
// straight and has no hole; and (after every operation that calls the
// document: choosing a brush, the fill or a pick leaves it as the walk
// before saw it) undoing everything, a step at a time (each printing its
// count of cells and leaving the document modified as the model says),
// gives back the level before the oldest step the history keeps, and
// redoing everything then the newest level, byte for byte; and the digest a
// run's records are kept by, kept row by row from the changes the document
// told, is the level's own before and after that walk, and so are the
// level's things (its gems, checkpoints and walkers, where they stand, and
// the cells they picture otherwise) kept the same way. The instrumented
// build turns any cell read or written outside the grid into an abort.
//
// The expected levels come from a model that knows nothing of how the
// document or its history keep their steps: what a brush paints, over which
// cells and with which line is read from the fields of its row of the kinds
// table (so a new row is fuzzed as it is), a fill's region is walked the
// plain way, a move or a stamp puts its cells down by the rules stated
// again here, and the levels are the bytes a save writes after each
// committed step, trimmed to the newest EditHistory::maxSteps like the
// history.
//
// Input layout (the input ends where its bytes do; missing arguments read as 0):
//   byte 0, 1, 2   start level: width % 9, height % 7, and a byte choosing its cells
//   then up to maxOperations operations: a byte whose value % the number of
//   operations picks one (the enum Operation below), then its arguments as
//   each case of perform() reads them. A brush is two bytes: its kind (the
//   row of BrushKind::all() at that place, modulo the number of rows) and
//   its picture (bits 0-2 the tileset column, 3-5 the row). A block is one
//   byte: bits 0-1 its kind (0 "Empty", 1 "Block" solid, 2 "Platform"
//   one-way, 3 "Decoration"), bits 2-4 and 5-7 its tileset column and row.

#include "StringBuffer.h"
#include "editor/Brush.h"
#include "editor/BrushKind.h"
#include "editor/CellLine.h"
#include "editor/EditorTools.h"
#include "editor/LevelDocument.h"
#include "editor/LevelListener.h"
#include "editor/Paint.h"
#include "framework/DesktopClipboard.h"
#include "editor/RegionCommands.h"
#include "level/EditHistory.h"
#include "level/Level.h"
#include "level/LevelBlock.h"
#include "run/LevelDigest.h"
#include "run/LevelMarks.h"
#include "run/LevelThings.h"

#include <SFML/System/Vector2.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int maxOperations = 64;
constexpr int maxStartWidth = 8;
constexpr int maxStartHeight = 6;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    std::uint8_t next() { return position < size ? data[position++] : 0; }
    bool done() const { return position >= size; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

// Keeps what the level itself prints to std::cout during one operation, so
// that each can be checked for exactly the lines it should print, and
// nothing reaches the terminal thousands of times a second.
class CapturedOutput : public StringBuffer {
public:
    CapturedOutput() : saved(std::cout.rdbuf(this)) {}
    ~CapturedOutput() override { std::cout.rdbuf(saved); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

private:
    std::streambuf* saved;
};

// The stream the document prints its lines to, kept the same way.
class DocumentLines : public StringBuffer {
public:
    std::ostream stream{this};
};

// The file the saves write and the loads read: in a folder of this process's
// own, made at the first save and removed at exit (or before a failing
// check aborts). On a memory file system where there is one: a save waits
// for the disk twice otherwise, a millisecond each, more than an input's work.
class SaveFile {
public:
    ~SaveFile() { remove(); }

    const std::string& path()
    {
        if (file.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
            pattern += "/quillhop-editor-fuzz-XXXXXX";
            if (!mkdtemp(pattern.data())) {
                std::perror("editor fuzz: a folder for the saves");
                std::abort();
            }
            folder = pattern;
            file = folder + "/level.txt";
        }
        return file;
    }
    void remove()
    {
        if (file.empty())
            return;
        std::remove(file.c_str());
        rmdir(folder.c_str());
        file.clear();
    }

private:
    std::string folder;
    std::string file;
};
SaveFile saveFile;

// Where the failing input was when a check failed, for the message.
struct Position {
    int operation = -1;
    const char* name = "start";
};
Position position;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "editor fuzz: operation %d (%s): %s\n", position.operation, position.name, what.c_str());
    saveFile.remove();
    std::abort();
}

// `step` numbers the undo or redo when there is one.
void checkCellCount(const Level& level, const char* when, std::size_t step = 0)
{
    const std::int64_t expected = static_cast<std::int64_t>(level.width) * level.height;
    if (static_cast<std::int64_t>(level.blocks.size()) != expected)
        fail(when + (step ? " " + std::to_string(step) : std::string()) + ": " +
            std::to_string(level.blocks.size()) + " blocks for a " + std::to_string(level.width) + " x " +
            std::to_string(level.height) + " level");
}

// A grid with fewer cells than its size would have the writer read past
// them; checked first, it fails with what is wrong instead.
std::string save(const Level& level)
{
    checkCellCount(level, "a level to be saved");
    // One stream for every save (and one for every load below): making one
    // costs more than writing a small level.
    static std::ostringstream out;
    out.str(std::string());
    out.clear();
    level.write(out);
    if (!out)
        fail("writing the level failed");
    return out.str();
}

bool load(Level& level, const std::string& text)
{
    static std::istringstream in;
    in.str(text);
    in.clear();
    return level.read(in, "editor-fuzz.txt");
}

// Saved levels are short; both in full say more than a position would.
void checkSameBytes(const std::string& expected, const std::string& actual, const std::string& what)
{
    if (expected != actual)
        fail(what + "\n-- expected:\n" + expected + "-- got:\n" + actual + "--");
}

// Printed text in a message of one line, its line ends shown as "\\n".
std::string oneLine(std::string_view text)
{
    std::string shown;
    for (const char c : text)
        shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// What was printed since the last check must be `expected`; then it is
// cleared (keeping its room, as a line or more is printed after most calls).
// `what` names the printer, and is made only for the message.
template <typename What>
void checkPrinted(StringBuffer& printed, std::string_view expected, What what)
{
    if (printed.text() != expected)
        fail(what() + " printed '" + oneLine(printed.text()) + "' instead of '" + oneLine(expected) + "'");
    printed.clear();
}

// The grid alone: cheaper than comparing saves.
bool sameCells(const Level& a, const Level& b)
{
    return a.width == b.width && a.height == b.height
        && std::equal(a.blocks.begin(), a.blocks.end(), b.blocks.begin(), b.blocks.end(), sameBlock);
}

// Cells that hold other blocks in two grids of one size.
std::size_t differingCells(const Level& a, const Level& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.blocks.size(); ++i)
        count += sameBlock(a.blocks[i], b.blocks[i]) ? 0 : 1;
    return count;
}

bool inside(const Level& level, int x, int y)
{
    return x >= 0 && y >= 0 && x < level.width && y < level.height;
}

std::string at(sf::Vector2i cell)
{
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

LevelBlock blockFrom(std::uint8_t bits)
{
    const int tileX = (bits >> 2) & 7;
    const int tileY = bits >> 5;
    switch (bits & 3) {
    case 1:
        return LevelBlock("Block", tileX, tileY, true, false);
    case 2:
        return LevelBlock("Platform", tileX, tileY, false, true);
    case 3:
        return LevelBlock("Decoration", tileX, tileY, false, false);
    default:
        return LevelBlock();
    }
}

// A brush from its two bytes: any row of the table, however many it has
// (rows keep their place, so a seed names a kind by it), and a picture.
Brush brushFrom(Bytes& bytes)
{
    const auto& kinds = BrushKind::all();
    Brush brush;
    brush.kind = kinds[bytes.next() % kinds.size()].id;
    const std::uint8_t picture = bytes.next();
    brush.tileX = picture & 7;
    brush.tileY = (picture >> 3) & 7;
    return brush;
}

// What a brush is to do, stated again from its row's fields rather than
// asked of Brush: a brush that painted another block, or over other cells,
// than its row says would then show as a level unlike the model's.
LevelBlock paintedBy(const Brush& brush)
{
    const BrushKind& row = BrushKind::of(brush.kind);
    if (!row.pictured)
        return LevelBlock(row.blockName, 0, 0, row.solid, row.platform);
    // A thing paints its own picture, whatever the brush's.
    if (row.ownTileX >= 0 && row.ownTileY >= 0)
        return LevelBlock(row.blockName, row.ownTileX, row.ownTileY, row.solid, row.platform);
    return LevelBlock(row.blockName, brush.tileX, brush.tileY, row.solid, row.platform);
}

bool covers(const BrushKind& row, const LevelBlock& cell)
{
    switch (row.covers) {
    case BrushKind::Covers::AllButPlatforms:
        return cell.name != "Platform";
    case BrushKind::Covers::Anything:
        return true;
    case BrushKind::Covers::SolidOrPlatform:
        return cell.solid || cell.platform;
    }
    fail("a brush kind covers cells in a way the model does not know");
}

// "block (4,4)", "eraser", as the lines of a rectangle or a fill name it.
std::string described(const Brush& brush)
{
    const BrushKind& row = BrushKind::of(brush.kind);
    const bool ownPicture = row.ownTileX >= 0 && row.ownTileY >= 0;
    return row.pictured && !ownPicture ? std::string(row.name) + " (" + at({brush.tileX, brush.tileY}) + ")" : row.name;
}

// The right button's brush: whatever the left one is, it clears.
Brush clearing()
{
    Brush brush;
    brush.kind = BrushKind::Id::Clear;
    return brush;
}

// A coordinate from -2 to two past the last cell, so that a few writes of
// every stroke land just outside the grid. A grid with no row can be
// resized to any width, up to the largest int.
int coordinateFrom(std::uint8_t bits, int cells)
{
    const std::int64_t span = std::max(cells, 0) + std::int64_t{4};
    return static_cast<int>(bits % span - 2);
}

// A cursor's cell: most bytes near the grid as for a stroke, one in four
// far off it on either side (a quick drag, a cursor past the level's
// edge), so that the line between two of them crosses the level from outside.
int cursorFrom(std::uint8_t bits, int cells)
{
    return bits < 0xc0 ? coordinateFrom(bits, cells) : (bits - 0xe0) * 8;
}

// The cells between two cursor cells, from CellLine, checked to be a
// straight line without holes: both ends, one cell a step along the longer
// axis and at most one along the other, towards the end, and no cell more
// than half a cell off the straight line between the ends.
std::vector<sf::Vector2i> lineBetween(sf::Vector2i from, sf::Vector2i to)
{
    std::vector<sf::Vector2i> line = CellLine::between(from, to);
    const sf::Vector2i span = to - from;
    const std::int64_t longer = std::max(std::abs(span.x), std::abs(span.y));
    const std::string what = "the line of cells from " + at(from) + " to " + at(to);
    if (static_cast<std::int64_t>(line.size()) != longer + 1 || line.front() != from || line.back() != to)
        fail(what + " has " + std::to_string(line.size()) + " cells from " + at(line.front()) + " to " +
            at(line.back()));
    for (std::size_t i = 1; i < line.size(); ++i) {
        const sf::Vector2i step = line[i] - line[i - 1];
        const sf::Vector2i offset = line[i] - from;
        const std::int64_t across = std::int64_t{offset.x} * span.y - std::int64_t{offset.y} * span.x;
        if (std::abs(step.x) > 1 || std::abs(step.y) > 1 || step.x * span.x < 0 || step.y * span.y < 0
            || step == sf::Vector2i() || 2 * std::abs(across) > longer)
            fail(what + " goes astray at " + at(line[i]));
    }
    return line;
}

// What a step's undo and redo print ("Undo: N cells") and whether they give
// the level another size or grid, which the document tells its listeners.
struct StepEffect {
    std::size_t undoCells = 0;
    std::size_t redoCells = 0;
    bool reshapes = false;
};

// The levels the history should give back, as the bytes a save writes: the
// level before the oldest step it keeps, then the level after each step,
// each with the step that led to it and a number of its own (so that the
// saved one is known again after undo and redo).
class ExpectedHistory {
public:
    explicit ExpectedHistory(std::string start)
    {
        levels.push_back(Entry{std::move(start), nextId++, {}});
        saved = levels.back().id;
    }

    void commit(std::string after, StepEffect step)
    {
        levels.erase(levels.end() - static_cast<std::ptrdiff_t>(undone), levels.end());
        undone = 0;
        levels.push_back(Entry{std::move(after), nextId++, step});
        if (levels.size() > EditHistory::maxSteps + 1) {
            levels.pop_front();
            ++trimmed;
        }
    }
    // The step taken back or made again, or nothing when there is none.
    std::optional<StepEffect> undo()
    {
        if (undoable() == 0)
            return std::nullopt;
        const StepEffect step = here().step;
        ++undone;
        saidNothingOlder = false;
        return step;
    }
    // Whether an undo that found no step says so: steps fell out, and it
    // has not said so since the last undo that took one back.
    bool saysNothingOlder()
    {
        if (trimmed == 0 || saidNothingOlder)
            return false;
        saidNothingOlder = true;
        return true;
    }
    std::optional<StepEffect> redo()
    {
        if (undone == 0)
            return std::nullopt;
        --undone;
        return here().step;
    }
    void markSaved() { saved = here().id; }
    // The level is the one last saved or loaded, not only one like it.
    bool clean() const { return here().id == saved; }

    const std::string& current() const { return here().bytes; }
    std::size_t steps() const { return levels.size() - 1; }
    std::size_t undoable() const { return steps() - undone; }

    std::uint64_t trimmed = 0; // steps that fell out of the history

private:
    struct Entry {
        std::string bytes;
        std::uint64_t id;
        StepEffect step; // the one that led here
    };
    const Entry& here() const { return levels[levels.size() - 1 - undone]; }

    std::deque<Entry> levels;
    std::size_t undone = 0;
    std::uint64_t nextId = 0;
    std::uint64_t saved = 0;
    bool saidNothingOlder = false;
};

// A new operation goes last, before count (the seeds and fuzz/make-editor-seeds.py
// name operations by number), with its name in nameOf and its case in
// Editor::perform; the checks after it come by themselves. The model is
// kept by the case: `model` the level it should leave, commit() each step
// it should make, strokeClosed() where the document closes the held stroke.
enum class Operation : std::uint8_t {
    paint, endStroke, burst, newLevel, undo, redo, saveAndLoad, writeOutside, brush, resize, save, resizeAtTopLeft,
    leftBrush, fillTool, mouse, pick, selectTool, copy, cut, erase, paste, escape, count };

const char* nameOf(Operation operation)
{
    static const char* const names[] = {"paint", "end stroke", "burst", "new level", "undo", "redo",
        "save and load", "write outside", "brush", "resize", "save", "resize at top left", "left brush",
        "fill tool", "mouse", "pick", "select tool", "copy", "cut", "delete", "paste", "escape"};
    static_assert(sizeof names / sizeof names[0] == static_cast<std::size_t>(Operation::count), "a name for each");
    return names[static_cast<int>(operation)];
}

// The operations that choose what the mouse does next, and no more.
bool leavesDocumentAlone(Operation operation)
{
    return operation == Operation::leftBrush || operation == Operation::fillTool || operation == Operation::pick
        || operation == Operation::selectTool || operation == Operation::copy || operation == Operation::paste
        || operation == Operation::escape;
}

// Figures for the whole run, printed at exit: that the rarer paths (a
// history past maxSteps, a failed new level, a long line, a fill) were reached.
struct Tally {
    std::uint64_t inputs = 0;
    std::uint64_t operations[static_cast<int>(Operation::count)] = {};
    std::uint64_t cellPaints = 0;
    std::uint64_t paintsOutside = 0;
    std::uint64_t leftAlone = 0; // cells a brush does not paint over (a "Platform" under a pictured one)
    std::uint64_t updates = 0;
    std::uint64_t lineCells = 0; // cells a drag passed between two updates
    std::uint64_t rectangles = 0;
    std::uint64_t fills = 0;
    std::uint64_t selections = 0;
    std::uint64_t moves = 0;
    std::uint64_t stamps = 0;       // places a stamp was put down at
    std::uint64_t stampsClipped = 0; // of them, past the level's edge
    std::uint64_t regionEdits = 0;  // cuts and deletes of a selection
    std::uint64_t failedNewLevels = 0;
    std::uint64_t refusedResizes = 0;
    std::uint64_t inputsPastMaxSteps = 0;
    std::uint64_t longestUndo = 0;
    ~Tally()
    {
        const auto count = [](std::uint64_t n) { return static_cast<unsigned long long>(n); };
        std::fprintf(stderr, "editor: %llu inputs, %llu cell paints (%llu outside the grid, %llu left alone), "
                             "%llu mouse updates (%llu cells passed between two), %llu rectangles, %llu fills, "
                             "%llu selections, %llu moves, %llu stamps put down (%llu past an edge), "
                             "%llu cuts and deletes, "
                             "%llu failed new levels, %llu refused resizes, "
                             "%llu inputs past %zu steps, longest undo of everything %llu steps; operations:",
            count(inputs), count(cellPaints), count(paintsOutside), count(leftAlone), count(updates),
            count(lineCells), count(rectangles), count(fills), count(selections), count(moves), count(stamps),
            count(stampsClipped), count(regionEdits), count(failedNewLevels), count(refusedResizes),
            count(inputsPastMaxSteps), EditHistory::maxSteps, count(longestUndo));
        constexpr int kinds = static_cast<int>(Operation::count);
        for (int i = 0; i < kinds; ++i)
            std::fprintf(stderr, " %s %llu%s", nameOf(static_cast<Operation>(i)), count(operations[i]),
                i + 1 < kinds ? "," : "\n");
    }
};
Tally tally;

// Breaks the drag's line when the level changes size or is replaced, as the
// editor does; quiet while the checks walk the history, which is no user's doing.
class LineBreaker : public LevelListener {
public:
    explicit LineBreaker(EditorTools& tools) : tools(tools) {}

    void levelResized(sf::Vector2i, sf::Vector2i) override
    {
        if (!quiet)
            tools.breakLine();
    }
    void levelReplaced(sf::Vector2i) override
    {
        if (!quiet)
            tools.breakLine();
    }
    void levelLoaded(sf::Vector2i size) override { levelReplaced(size); }

    bool quiet = false;

private:
    EditorTools& tools;
};

// Cells copied out of the model: a selection's, a stamp's.
struct ModelClip {
    sf::Vector2i size;
    std::vector<LevelBlock> cells; // row by row

    const LevelBlock& at(int x, int y) const { return cells[static_cast<std::size_t>(y * size.x + x)]; }
};

// The desktop's clipboard, in memory: what a copy put is what a paste reads.
class FuzzClipboard : public DesktopClipboard {
public:
    void put(const std::string& put) override { text = put; }
    ClipboardReader::Result read(int) override
    {
        return {text.empty() ? ClipboardReader::Found::Nothing : ClipboardReader::Found::Text, text};
    }

    std::string text;
};

// What the tools should be doing with the mouse, told from what each is
// for: a press starts a rectangle (Shift), a fill (the left button, with
// the fill chosen) or a stroke, and the drag goes on with that one until
// every button is up.
struct ExpectedMouse {
    enum class Tool { none, stroke, rectangle, fill, select, move, stamp };
    // What the left button does when no Shift is held.
    enum class Left { brush, fill, select, stamp };
    Tool active = Tool::none;
    std::optional<sf::Vector2i> lastCell; // the cell of the last update, unless the line was broken since
    sf::Vector2i anchor;                  // a rectangle's press
    sf::Vector2i corner;                  // and the cursor's cell since
    bool clears = false;                  // a rectangle dragged with the right button
    Left left = Left::brush;              // G, E, Control+V
    Left beforeStamp = Left::brush;       // what comes back when the stamp ends
    ModelClip moving;                     // a move's cells, as they were at its press
    std::set<std::pair<int, int>> placed; // where the stamp's drag put it down
};

// Changes of this many cells or more are made beside the game.
constexpr std::size_t besideFrom = 8;

class Editor {
public:
    Editor(Bytes& bytes, CapturedOutput& output, DocumentLines& lines)
        : bytes(bytes), output(output), lines(lines), document(level, lines.stream), expected(start())
    {
        // Far more than the small levels here ever keep, in words the lines can be checked against.
        document.limitHistory(std::size_t{1} << 30);
        document.addListener(lineBreaker);
        document.addListener(marks);
        document.addListener(things);
        // Most changes of more than a few cells run beside the game, each
        // landing before the call that asked for it returns, so that every
        // check after it sees the change made (and the model needs no
        // notion of when it lands); the fewer cells go on at once.
        document.setBeside({besideFrom, true});
    }

    void perform(Operation operation);
    // `walk` undoes and redoes everything too; an operation that does not
    // call the document can be checked without, as the walk after the one
    // before has seen the same history.
    void check(bool walk = true);
    std::uint64_t trimmed() const { return trimmedBefore + expected.trimmed; }

private:
    std::string start();

    // One stroke of up to eight cells, `how & 7` of them and one, each
    // painted by paintAt(x, y) through the document. Bit 4 leaves it open
    // (the button still held) for the operations that follow.
    template <typename PaintAt>
    void stroke(std::uint8_t how, PaintAt paintAt);
    // A cell painted through the document's one paint, as the stroke tool paints each.
    void paintCell(const Brush& with, int x, int y);
    // What painting the cell should do: `model` changed, the line added to
    // `said`. True when the brush prints its line.
    bool expectPaint(const Brush& with, sf::Vector2i cell, std::string& said);

    // One update of the game's loop with a button held: the tools hear of
    // it, and the model says what they should do.
    void update(std::optional<sf::Vector2i> cell, bool left, bool right, bool shift);
    // Every button up: the stroke ends.
    void release();
    void expectStrokeCell(sf::Vector2i cell, bool left, bool right, std::string& said);
    void expectRectangle(std::string& said);
    void expectFill(sf::Vector2i cell, std::string& said);
    void expectSelection(std::string& said);
    void expectMove(std::string& said);
    // The stamp put down with its top-left cell at `place`, once a drag.
    void expectStamp(sf::Vector2i place, std::string& said);
    // Puts `cells` down over `level` at `place`: an "Empty" one leaves what
    // is below, and none goes over a cell named "Platform" unless that
    // lies in `cleared`. Returns the cells that landed inside the level.
    static sf::Vector2i putDown(Level& level, const ModelClip& cells, sf::Vector2i place, const CellRect& cleared);
    // A command of the selection (Control+C, Control+X, Delete), as the model says it acts.
    void regionCommand(Operation operation);
    void paste();
    // The selection as the document keeps it after the level changed its size:
    // inside the level, and no larger than before.
    void adoptSelection();
    void endStamp()
    {
        if (mouse.left == ExpectedMouse::Left::stamp)
            mouse.left = mouse.beforeStamp;
    }

    void newLevel(int width, int height);
    void resizeOperation(bool atTopLeft);
    void resize(int columns, int rows, bool atTopLeft);
    void undoOrRedo(bool undo);
    void saveDocument();

    void commit(StepEffect step) { expected.commit(save(model), step); }
    // The document has closed the held stroke: one that changed the level is a step now.
    void strokeClosed()
    {
        closeStrokeIn(expected);
        strokeOpen = false;
    }
    void closeStrokeIn(ExpectedHistory& history) const;

    // One undo or redo of `walked`, checked against `history`: its line and
    // whether it is modified after. Returns the step it should have taken.
    std::optional<StepEffect> step(LevelDocument& walked, ExpectedHistory& history, bool undo);
    void walkEverything(LevelDocument& walked, ExpectedHistory& history);
    void checkUndoAndRedoOfEverything();
    // The digest a run keeps its records by, kept row by row from what the
    // document told, against the level's own.
    void checkKeptDigest()
    {
        if (marks.digest() != LevelDigest::of(document.level()))
            fail("the digest kept from the document's changes is not the level's");
        checkKeptThings();
    }
    // The things kept from what the document told (never played, so every
    // walker stands at its cell) against the things the level holds now.
    void checkKeptThings() const
    {
        const LevelThings fresh(document.level());
        if (things.gems() != fresh.gems() || things.walkers() != fresh.walkers())
            fail("the things kept from the document's changes are not the level's: " + std::to_string(things.gems())
                + " gems and " + std::to_string(things.walkers()) + " walkers for " + std::to_string(fresh.gems())
                + " and " + std::to_string(fresh.walkers()));
        std::vector<std::pair<float, float>> kept;
        std::vector<std::pair<float, float>> held;
        for (int i = 0; i < fresh.walkers(); ++i) {
            kept.emplace_back(things.walkerPosition(i).x, things.walkerPosition(i).y);
            held.emplace_back(fresh.walkerPosition(i).x, fresh.walkerPosition(i).y);
        }
        std::sort(kept.begin(), kept.end());
        std::sort(held.begin(), held.end());
        if (kept != held)
            fail("the walkers kept from the document's changes do not stand at the level's walker cells");
        const auto& keptPictures = things.changedPictures();
        const auto& heldPictures = fresh.changedPictures();
        const bool samePictures = std::equal(keptPictures.begin(), keptPictures.end(), heldPictures.begin(),
            heldPictures.end(), [](const LevelThings::CellPicture& a, const LevelThings::CellPicture& b) {
                return a.cell == b.cell && a.picture == b.picture;
            });
        if (!samePictures)
            fail("the cells the kept things picture otherwise are not the level's");
    }

    Bytes& bytes;
    CapturedOutput& output;
    DocumentLines& lines;
    EditorTools tools;
    LineBreaker lineBreaker{tools};
    Level level;          // the document's
    LevelDocument document;
    LevelMarks marks{document.level()}; // its digest kept from what the document tells
    LevelThings things{document.level()}; // its things kept from what the document tells
    Level model;          // the level the operations so far should give
    Level strokeStart;    // the level when the held stroke first changed a cell
    bool strokeOpen = false; // a held stroke has changed a cell (it may have put it back since)
    ExpectedHistory expected;
    std::uint64_t trimmedBefore = 0; // by histories a load has ended
    Brush brush;          // the left button's, as the keys, the palette and picks choose it
    ExpectedMouse mouse;
    FuzzClipboard clipboard;
    RegionCommands regions{document, clipboard};
    std::optional<CellRect> selection; // what the selection tool should hold
    std::optional<ModelClip> copied;   // the last copy
    ModelClip stamp;                   // the last paste's cells
};

std::string Editor::start()
{
    const int width = bytes.next() % (maxStartWidth + 1);
    const int height = bytes.next() % (maxStartHeight + 1);
    const std::uint8_t fill = bytes.next();
    model.newLevel(width, height);
    model.infoLine = "editor fuzz";
    model.tilesetFileName = "tiles.png";
    // Cells of every kind in a pattern the byte picks, some left "Empty".
    for (int i = 0; i < width * height; ++i)
        model.setBlock(i % width, i / width, blockFrom(static_cast<std::uint8_t>(fill + i * (fill >> 3 | 1))));
    document.replace(model);
    return save(model);
}

template <typename PaintAt>
void Editor::stroke(std::uint8_t how, PaintAt paintAt)
{
    for (int cell = 0; cell <= (how & 7); ++cell) {
        const int x = coordinateFrom(bytes.next(), model.width);
        const int y = coordinateFrom(bytes.next(), model.height);
        paintAt(x, y);
    }
    if (how & 0x10)
        return;
    document.endStroke();
    strokeClosed();
}

void Editor::paintCell(const Brush& with, int x, int y)
{
    std::string said;
    const bool says = expectPaint(with, {x, y}, said);
    const bool printed = document.paint(Paint::stroke(with.clip(), with.kindRow(), {x, y})).said > 0;
    checkPrinted(lines, said, [&] {
        return std::string("a ") + BrushKind::of(with.kind).name + " brush at " + at({x, y});
    });
    if (printed != says)
        fail("painting at " + at({x, y}) + (printed ? " said it printed" : " said it printed nothing"));
}

// A brush paints over the cells its row covers; the line comes when the
// cell changes, or every time for the kinds that say so. A cell outside the
// level is left out: nothing changes, nothing is said.
bool Editor::expectPaint(const Brush& with, sf::Vector2i cell, std::string& said)
{
    ++tally.cellPaints;
    const BrushKind& row = BrushKind::of(with.kind);
    const LevelBlock current = model.getBlock(cell.x, cell.y);
    if (!inside(model, cell.x, cell.y)) {
        ++tally.paintsOutside;
        return false;
    }
    if (!covers(row, current)) {
        ++tally.leftAlone;
        return false;
    }
    const LevelBlock block = paintedBy(with);
    const bool changes = !sameBlock(current, block);
    if (changes) {
        if (!strokeOpen)
            strokeStart = model;
        strokeOpen = true;
        model.setBlock(cell.x, cell.y, block);
    } else if (!row.saysEveryUpdate) {
        return false;
    }
    said += row.paintedLine + at(cell) + "\n";
    return true;
}

void Editor::update(std::optional<sf::Vector2i> cell, bool left, bool right, bool shift)
{
    ++tally.updates;
    tools.update(document, brush, cell, left, right, shift);
    std::string said;
    if (!cell) {
        // Off the window: the stroke waits, and its line starts again where the cursor comes back.
        mouse.lastCell.reset();
    } else {
        using Left = ExpectedMouse::Left;
        if (mouse.active == ExpectedMouse::Tool::none) {
            mouse.active = shift ? ExpectedMouse::Tool::rectangle
                : !left          ? ExpectedMouse::Tool::stroke
                : mouse.left == Left::fill ? ExpectedMouse::Tool::fill
                : mouse.left == Left::stamp ? ExpectedMouse::Tool::stamp
                : mouse.left == Left::select ? (selection && selection->contains(*cell) ? ExpectedMouse::Tool::move
                                                                                        : ExpectedMouse::Tool::select)
                                             : ExpectedMouse::Tool::stroke;
            mouse.anchor = *cell;
            mouse.clears = !left;
            if (mouse.active == ExpectedMouse::Tool::fill)
                expectFill(*cell, said);
            if (mouse.active == ExpectedMouse::Tool::move) {
                mouse.moving = ModelClip{selection->size, {}};
                for (int y = 0; y < selection->size.y; ++y)
                    for (int x = 0; x < selection->size.x; ++x)
                        mouse.moving.cells.push_back(model.getBlock(selection->origin.x + x, selection->origin.y + y));
            }
            if (mouse.active == ExpectedMouse::Tool::stamp) {
                mouse.placed.clear();
                expectStamp(*cell, said);
            }
        } else if (mouse.active == ExpectedMouse::Tool::stamp && mouse.lastCell != cell) {
            // The cells entered since the update before, each a place on the
            // grid of the stamp's size that the press began.
            std::vector<sf::Vector2i> entered{*cell};
            if (mouse.lastCell) {
                entered = lineBetween(*mouse.lastCell, *cell);
                entered.erase(entered.begin());
            }
            const sf::Vector2i size = stamp.size;
            const auto stepsOf = [](int distance, int length) {
                return static_cast<int>(std::floor(static_cast<double>(distance) / length));
            };
            for (const sf::Vector2i c : entered)
                expectStamp(mouse.anchor
                        + sf::Vector2i(stepsOf(c.x - mouse.anchor.x, size.x) * size.x,
                            stepsOf(c.y - mouse.anchor.y, size.y) * size.y),
                    said);
        } else if (mouse.lastCell && mouse.active == ExpectedMouse::Tool::stroke) {
            // Every cell passed on the way, as if the cursor had stopped on each.
            const std::vector<sf::Vector2i> line = lineBetween(*mouse.lastCell, *cell);
            for (std::size_t i = 1; i + 1 < line.size(); ++i)
                expectStrokeCell(line[i], left, right, said);
            tally.lineCells += line.size() > 2 ? line.size() - 2 : 0;
        }
        mouse.lastCell = cell;
        mouse.corner = *cell;
        if (mouse.active == ExpectedMouse::Tool::stroke)
            expectStrokeCell(*cell, left, right, said);
    }
    checkPrinted(lines, said, [&] {
        return "a mouse update " + (cell ? "at " + at(*cell) : std::string("off the window"));
    });
}

void Editor::release()
{
    tools.release(document, brush);
    std::string said;
    if (mouse.active == ExpectedMouse::Tool::rectangle)
        expectRectangle(said);
    if (mouse.active == ExpectedMouse::Tool::select)
        expectSelection(said);
    if (mouse.active == ExpectedMouse::Tool::move)
        expectMove(said);
    mouse.active = ExpectedMouse::Tool::none;
    mouse.lastCell.reset();
    strokeClosed();
    checkPrinted(lines, said, [] { return std::string("letting the buttons go"); });
}

// The left button paints; where its brush printed nothing, the right one clears.
void Editor::expectStrokeCell(sf::Vector2i cell, bool left, bool right, std::string& said)
{
    if (!inside(model, cell.x, cell.y))
        return;
    if (left && expectPaint(brush, cell, said))
        return;
    if (right)
        expectPaint(clearing(), cell, said);
}

// From the press to the cursor's cell, inside the level: every cell the
// brush covers, as one step with one line for the whole rectangle.
void Editor::expectRectangle(std::string& said)
{
    const Brush painter = mouse.clears ? clearing() : brush;
    const BrushKind& row = BrushKind::of(painter.kind);
    const int left = std::max(0, std::min(mouse.anchor.x, mouse.corner.x));
    const int top = std::max(0, std::min(mouse.anchor.y, mouse.corner.y));
    const int right = std::min(model.width, std::max(mouse.anchor.x, mouse.corner.x) + 1);
    const int bottom = std::min(model.height, std::max(mouse.anchor.y, mouse.corner.y) + 1);
    std::vector<sf::Vector2i> covered;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (covers(row, model.getBlock(x, y)))
                covered.push_back({x, y});
    if (covered.empty())
        return;
    ++tally.rectangles;
    strokeClosed();
    const LevelBlock block = paintedBy(painter);
    std::size_t changed = 0;
    for (const sf::Vector2i cell : covered)
        if (!sameBlock(model.getBlock(cell.x, cell.y), block)) {
            model.setBlock(cell.x, cell.y, block);
            ++changed;
        }
    if (changed > 0)
        commit({changed, changed, false});
    const std::string size = std::to_string(right - left) + " x " + std::to_string(bottom - top) + " cells";
    said += (row.pictured ? "Painted " + size + ": " + described(painter) : "Erased " + size) + "\n";
}

// Every cell joined to the clicked one side by side through cells equal to
// it, walked cell by cell, as one step with one line.
void Editor::expectFill(sf::Vector2i start, std::string& said)
{
    if (!inside(model, start.x, start.y))
        return;
    const LevelBlock clicked = model.getBlock(start.x, start.y);
    const LevelBlock block = paintedBy(brush);
    if (!covers(BrushKind::of(brush.kind), clicked) || sameBlock(block, clicked))
        return;
    std::vector<bool> reached(model.blocks.size());
    const auto index = [this](sf::Vector2i cell) { return model.indexOf(cell.x, cell.y); };
    const sf::Vector2i sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<sf::Vector2i> next{start};
    std::vector<sf::Vector2i> region;
    reached[index(start)] = true;
    while (!next.empty()) {
        const sf::Vector2i cell = next.back();
        next.pop_back();
        region.push_back(cell);
        for (const sf::Vector2i side : sides) {
            const sf::Vector2i joined = cell + side;
            if (inside(model, joined.x, joined.y) && !reached[index(joined)]
                && sameBlock(model.getBlock(joined.x, joined.y), clicked)) {
                reached[index(joined)] = true;
                next.push_back(joined);
            }
        }
    }
    ++tally.fills;
    strokeClosed();
    for (const sf::Vector2i cell : region)
        model.setBlock(cell.x, cell.y, block);
    commit({region.size(), region.size(), false});
    const std::string count = std::to_string(region.size()) + " cells";
    said += (BrushKind::of(brush.kind).pictured ? "Filled " + count + ": " + described(brush) : "Erased " + count)
        + "\n";
}

std::string sizeOf(sf::Vector2i size)
{
    return std::to_string(size.x) + " x " + std::to_string(size.y) + " cells";
}

// From the press to the cursor's cell, the part inside the level; none when
// no cell of it is inside, and then nothing is said.
void Editor::expectSelection(std::string& said)
{
    const int left = std::max(0, std::min(mouse.anchor.x, mouse.corner.x));
    const int top = std::max(0, std::min(mouse.anchor.y, mouse.corner.y));
    const int right = std::min(model.width, std::max(mouse.anchor.x, mouse.corner.x) + 1);
    const int bottom = std::min(model.height, std::max(mouse.anchor.y, mouse.corner.y) + 1);
    if (right <= left || bottom <= top) {
        selection.reset();
        return;
    }
    ++tally.selections;
    selection = CellRect{{left, top}, {right - left, bottom - top}};
    said += "Selected " + sizeOf(selection->size) + " at " + at(selection->origin) + "\n";
}

sf::Vector2i Editor::putDown(Level& level, const ModelClip& cells, sf::Vector2i place, const CellRect& cleared)
{
    sf::Vector2i first(INT_MAX, INT_MAX);
    sf::Vector2i last(INT_MIN, INT_MIN);
    for (int y = 0; y < cells.size.y; ++y)
        for (int x = 0; x < cells.size.x; ++x) {
            const sf::Vector2i to = place + sf::Vector2i(x, y);
            if (!inside(level, to.x, to.y))
                continue;
            first = {std::min(first.x, to.x), std::min(first.y, to.y)};
            last = {std::max(last.x, to.x), std::max(last.y, to.y)};
            const LevelBlock& cell = cells.at(x, y);
            if (cell.name == "Empty")
                continue;
            if (level.getBlock(to.x, to.y).name == "Platform" && !cleared.contains(to))
                continue;
            level.setBlock(to.x, to.y, cell);
        }
    return first.x == INT_MAX ? sf::Vector2i() : last - first + sf::Vector2i(1, 1);
}

// The selection's cells by the drag's offset, as one step: where they were
// becomes "Empty", then they go down as a stamp's would.
void Editor::expectMove(std::string& said)
{
    const sf::Vector2i by = mouse.corner - mouse.anchor;
    if (!selection || by == sf::Vector2i())
        return;
    ++tally.moves;
    const CellRect from = *selection;
    Level moved = model;
    for (int y = from.origin.y; y < from.end().y; ++y)
        for (int x = from.origin.x; x < from.end().x; ++x)
            moved.setBlock(x, y, LevelBlock());
    const sf::Vector2i inside = putDown(moved, mouse.moving, from.origin + by, from);
    said += "Moved " + sizeOf(from.size) + " by " + at(by);
    if (inside != from.size)
        said += inside == sf::Vector2i() ? ", all of them out of the level" : ", " + sizeOf(inside) + " of them inside the level";
    said += "\n";
    if (inside == sf::Vector2i())
        selection.reset();
    else
        selection = CellRect{{std::max(0, from.origin.x + by.x), std::max(0, from.origin.y + by.y)}, inside};
    const std::size_t changed = differingCells(model, moved);
    if (changed == 0)
        return;
    strokeClosed();
    model = std::move(moved);
    commit({changed, changed, false});
}

void Editor::expectStamp(sf::Vector2i place, std::string& said)
{
    if (!mouse.placed.insert({place.x, place.y}).second)
        return;
    ++tally.stamps;
    const Level before = model;
    const sf::Vector2i inside = putDown(model, stamp, place, {});
    const std::string where = at(place);
    if (inside == sf::Vector2i()) {
        said += "Pasted nothing at " + where + ": the " + sizeOf(stamp.size) + " lie outside the level\n";
        return;
    }
    said += "Pasted " + sizeOf(stamp.size) + " at " + where;
    if (inside != stamp.size) {
        ++tally.stampsClipped;
        said += ", " + sizeOf(inside) + " of them inside the level";
    }
    said += "\n";
    // Into the held stroke, which the release makes one step.
    if (!sameCells(before, model)) {
        if (!strokeOpen)
            strokeStart = before;
        strokeOpen = true;
    }
}

void Editor::regionCommand(Operation operation)
{
    const bool copies = operation == Operation::copy;
    const bool cuts = operation == Operation::cut;
    if (copies)
        regions.copy();
    else if (cuts)
        regions.cut();
    else
        regions.erase();
    std::string said;
    if (!selection) {
        checkPrinted(lines, "Nothing is selected: E and a left drag select cells\n", [] { return std::string("a key with nothing selected"); });
        return;
    }
    const CellRect area = *selection;
    if (copies || cuts) {
        ModelClip cells{area.size, {}};
        Level clip;
        clip.newLevel(area.size.x, area.size.y);
        for (int y = 0; y < area.size.y; ++y)
            for (int x = 0; x < area.size.x; ++x) {
                cells.cells.push_back(model.getBlock(area.origin.x + x, area.origin.y + y));
                clip.setBlock(x, y, cells.cells.back());
            }
        const std::string& levelFile = document.level().fileName;
        clip.infoLine = "Cells copied from " + levelFile.substr(levelFile.find_last_of('/') + 1) + " at " + at(area.origin);
        clip.tilesetFileName = document.level().tilesetFileName;
        checkSameBytes(save(clip), clipboard.text, "the text a copy put on the clipboard");
        copied = std::move(cells);
        said += "Copied " + sizeOf(area.size) + "\n";
    }
    if (!copies) {
        ++tally.regionEdits;
        strokeClosed();
        Level erased = model;
        for (int y = area.origin.y; y < area.end().y; ++y)
            for (int x = area.origin.x; x < area.end().x; ++x)
                erased.setBlock(x, y, LevelBlock());
        const std::size_t changed = differingCells(model, erased);
        model = std::move(erased);
        if (changed > 0)
            commit({changed, changed, false});
        said += (cuts ? "Cut " : "Erased ") + sizeOf(area.size) + "\n";
    }
    checkPrinted(lines, said, [&] { return std::string(copies ? "a copy" : cuts ? "a cut" : "a delete"); });
}

// Control+V, and the game's updates until the clipboard's answer is in.
void Editor::paste()
{
    regions.paste();
    while (regions.pasting()) {
        if (std::shared_ptr<const CellClip> cells = regions.update())
            tools.startStamp(std::move(cells));
        std::this_thread::yield();
    }
    // What this game copied last is what the clipboard holds, and reads back as it was.
    if (!copied) {
        checkPrinted(lines, "Nothing to paste: the clipboard is empty\n", [] { return std::string("a paste of nothing"); });
        return;
    }
    stamp = *copied;
    if (mouse.left != ExpectedMouse::Left::stamp)
        mouse.beforeStamp = mouse.left;
    mouse.left = ExpectedMouse::Left::stamp;
    checkPrinted(lines, "Stamp of " + sizeOf(stamp.size) + ": a left click puts them down, Escape ends it\n",
        [] { return std::string("a paste"); });
    if (!tools.stamp() || tools.stamp()->size() != stamp.size
        || !std::equal(stamp.cells.begin(), stamp.cells.end(), tools.stamp()->cells().begin(), tools.stamp()->cells().end(), sameBlock))
        fail("the stamp holds other cells than the copy");
}

void Editor::adoptSelection()
{
    const std::optional<CellRect>& kept = document.selection();
    if (kept && (kept->empty() || kept->clippedTo(model.width, model.height) != *kept || !selection
                    || kept->size.x > selection->size.x || kept->size.y > selection->size.y))
        fail("the selection is not inside the level, or grew");
    selection = kept;
}

void Editor::newLevel(int width, int height)
{
    const std::int64_t cells = static_cast<std::int64_t>(width) * height;
    const bool fits = cells >= 0 && cells <= Level::maxCells;
    strokeClosed(); // the history closes it first, whether the new level is made or not
    const auto size = [&] { return std::to_string(width) + " x " + std::to_string(height); };
    try {
        document.newLevel(width, height);
    } catch (const std::length_error&) {
        ++tally.failedNewLevels;
        if (fits)
            fail("a new level of " + size() + " failed");
        checkPrinted(lines, "", [&] { return "a failed new level of " + size(); });
        return;
    }
    if (!fits)
        fail("a new level of " + size() + " was made");
    checkPrinted(lines, "Created new level\n", [&] { return "a new level of " + size(); });
    selection.reset();
    const std::size_t before = model.blocks.size();
    model.newLevel(width, height);
    commit({before, model.blocks.size(), true});
    mouse.lastCell.reset();
}

void Editor::resizeOperation(bool atTopLeft)
{
    // A column or a row more or fewer, as the game's keys make them, or
    // (bit 7) a count from a table: to the cap and one past it, to no
    // cell at all, and counts at the ends of an int.
    const std::uint8_t how = bytes.next();
    const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    if (!(how & 0x80)) {
        const auto& [columns, rows] = steps[how % 4];
        resize(columns, rows, atTopLeft);
        return;
    }
    const int height = model.height > 0 ? model.height : 1;
    const int width = model.width > 0 ? model.width : 1;
    // Kept below the largest int, so that one past it is a count too.
    const auto toCap = [](std::int64_t fits, int now) {
        return static_cast<int>(std::min<std::int64_t>(fits - now, INT_MAX - 1));
    };
    const int columnsToCap = toCap(Level::maxCells / height, model.width);
    const int rowsToCap = toCap(Level::maxCells / width, model.height);
    const std::pair<int, int> counts[] = {{columnsToCap, 0}, {columnsToCap + 1, 0}, {0, rowsToCap},
        {0, rowsToCap + 1}, {-model.width, 0}, {0, -model.height}, {1 - model.width, 1 - model.height},
        {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
    const auto& [columns, rows] = counts[how % (sizeof counts / sizeof counts[0])];
    resize(columns, rows, atTopLeft);
}

// The level resized by hand: at the right and bottom the cells both sizes
// hold stay where they are, at the left and top they move with the edge;
// new ones are "Empty". A refused resize says why, changes nothing and
// leaves a held stroke open; a made one closes it first, then is a step.
void Editor::resize(int columns, int rows, bool atTopLeft)
{
    const std::int64_t width = static_cast<std::int64_t>(model.width) + columns;
    const std::int64_t height = static_cast<std::int64_t>(model.height) + rows;
    const bool allowed = model.width >= 0 && model.height >= 0 && !(columns < 0 && width < 1)
        && !(rows < 0 && height < 1) && width * height <= Level::maxCells && width <= Level::maxCells
        && height <= Level::maxCells;
    const auto size = [&] {
        return std::to_string(columns) + " columns and " + std::to_string(rows) + " rows " +
            (atTopLeft ? "at the top left" : "at the bottom right") + " to a " + std::to_string(model.width) +
            " x " + std::to_string(model.height) + " level";
    };
    document.resize(columns, rows, atTopLeft);
    const std::string_view printed = lines.text();
    constexpr std::string_view refused = "Cannot resize the level: ";
    if (printed.substr(0, refused.size()) == refused) {
        ++tally.refusedResizes;
        if (allowed)
            fail("adding " + size() + " was refused: " + oneLine(printed));
        if (printed.size() < refused.size() + 2 || printed.find('\n') != printed.size() - 1)
            fail("adding " + size() + " was refused without a reason on one line: '" + oneLine(printed) + "'");
        lines.clear();
        return;
    }
    if (!allowed)
        fail("adding " + size() + " was made");
    checkPrinted(lines, "Resized level to " + std::to_string(width) + " x " + std::to_string(height) + "\n",
        [&] { return "adding " + size(); });
    strokeClosed();
    const sf::Vector2i shift = atTopLeft ? sf::Vector2i(columns, rows) : sf::Vector2i();
    Level resized = model;
    resized.newLevel(static_cast<int>(width), static_cast<int>(height));
    std::size_t kept = 0;
    for (int y = 0; y < model.height; ++y)
        for (int x = 0; x < model.width; ++x)
            if (inside(resized, x + shift.x, y + shift.y)) {
                resized.setBlock(x + shift.x, y + shift.y, model.getBlock(x, y));
                ++kept;
            }
    // Undo and redo each count the cells that one size holds and the other does not.
    const std::size_t changed = model.blocks.size() + resized.blocks.size() - 2 * kept;
    model = std::move(resized);
    commit({changed, changed, true});
    mouse.lastCell.reset();
    adoptSelection();
}

void Editor::undoOrRedo(bool undo)
{
    strokeClosed();
    const std::optional<StepEffect> taken = step(document, expected, undo);
    if (!taken)
        return;
    if (!load(model, expected.current()))
        fail("the model's level did not load");
    if (taken->reshapes) {
        mouse.lastCell.reset();
        adoptSelection();
    }
}

// Control+S: the held stroke becomes a step and goes into the file.
void Editor::saveDocument()
{
    strokeClosed();
    if (!document.save(saveFile.path(), "Saved"))
        fail("saving the level failed");
    checkPrinted(lines, "Saved\n", [] { return std::string("a save"); });
    expected.markSaved();
}

void Editor::perform(Operation operation)
{
    ++tally.operations[static_cast<int>(operation)];
    switch (operation) {
    case Operation::paint:
        // Each cell's brush follows its coordinates, as if keys chose
        // another between two updates.
        stroke(bytes.next(), [this](int x, int y) { paintCell(brushFrom(bytes), x, y); });
        return;
    case Operation::endStroke:
        document.endStroke();
        strokeClosed();
        return;
    case Operation::burst: {
        // Up to 64 strokes of one cell each, every one a change: enough of
        // them fill the history past maxSteps within a short input.
        const int strokes = 1 + bytes.next() % 64;
        const int first = bytes.next();
        const int stride = 1 + bytes.next() % 7;
        const std::int64_t cells = static_cast<std::int64_t>(model.width) * model.height;
        if (model.width <= 0 || model.height <= 0)
            return;
        Brush eraser;
        eraser.kind = BrushKind::Id::Eraser;
        for (int i = 0; i < strokes; ++i) {
            const auto cell = static_cast<int>((first + static_cast<std::int64_t>(i) * stride) % cells);
            const int x = cell % model.width;
            const int y = cell / model.width;
            paintCell(model.getBlock(x, y).name == "Empty" ? Brush() : eraser, x, y);
            document.endStroke();
            strokeClosed();
        }
        return;
    }
    case Operation::newLevel: {
        // Small sizes, or (bit 7) one from a table of sizes past the cap,
        // negative ones, and products that overflow an int.
        const std::uint8_t how = bytes.next();
        const std::uint8_t other = bytes.next();
        if (!(how & 0x80)) {
            newLevel(how % (maxStartWidth + 1), other % (maxStartHeight + 1));
            return;
        }
        const int pastCap = static_cast<int>(std::min<std::int64_t>(Level::maxCells + 1, INT_MAX));
        const int halfPastCap = static_cast<int>(std::min<std::int64_t>(Level::maxCells / 2 + 1, INT_MAX));
        const std::pair<int, int> sizes[] = {{pastCap, 1}, {1, pastCap}, {halfPastCap, 2}, {INT_MAX, INT_MAX},
            {INT_MIN, 1}, {-1, 4}, {4, -1}, {-1, INT_MAX},
            // A negative times a negative is a count like any other, and zero times anything is none.
            {-2, -3}, {0, -5}, {-7, 0}};
        const auto& [width, height] = sizes[how % (sizeof sizes / sizeof sizes[0])];
        newLevel(width, height);
        return;
    }
    case Operation::undo:
        undoOrRedo(true);
        return;
    case Operation::redo:
        undoOrRedo(false);
        return;
    case Operation::saveAndLoad:
        // The file read back, as the game reads it at its start: the
        // history starts afresh, from a level that is not modified.
        saveDocument();
        if (!document.load(saveFile.path()))
            fail("a saved level did not load");
        trimmedBefore += expected.trimmed;
        expected = ExpectedHistory(save(model));
        mouse.lastCell.reset();
        selection.reset();
        return;
    case Operation::writeOutside: {
        // Straight to the level, past the document, beyond one of its four
        // edges (a size of zero or less included): one line, and nothing changes.
        const std::uint8_t where = bytes.next();
        const int along = static_cast<std::int8_t>(bytes.next());
        const int away = where >> 2;
        // Past the far edge of a level as wide as the largest int is that int.
        const auto past = [away](int edge) {
            return static_cast<int>(std::min<std::int64_t>(std::int64_t{edge} + away, INT_MAX));
        };
        const int x = (where & 3) == 0 ? -1 - away : (where & 3) == 1 ? past(model.width) : along;
        const int y = (where & 3) == 2 ? -1 - away : (where & 3) == 3 ? past(model.height) : along;
        ++tally.paintsOutside;
        level.setBlock(x, y, blockFrom(bytes.next()));
        checkPrinted(output, "Tried to set block outside level at " + at({x, y}) + "\n",
            [] { return std::string("a write outside the level"); });
        return;
    }
    case Operation::brush: {
        // A stroke with one brush, the two bytes after the stroke's first.
        const std::uint8_t how = bytes.next();
        const Brush with = brushFrom(bytes);
        stroke(how, [this, &with](int x, int y) { paintCell(with, x, y); });
        return;
    }
    case Operation::resize:
        resizeOperation(false);
        return;
    case Operation::save:
        saveDocument();
        return;
    case Operation::resizeAtTopLeft:
        resizeOperation(true);
        return;
    case Operation::leftBrush: {
        // A key or the palette chooses the left button's brush; a held
        // stroke goes on with it, and a stamp ends.
        brush = brushFrom(bytes);
        tools.endStamp();
        endStamp();
        return;
    }
    case Operation::fillTool: {
        // G: the left button fills, or paints again; a press made before keeps its tool.
        const bool filling = mouse.left == ExpectedMouse::Left::fill;
        mouse.left = filling ? ExpectedMouse::Left::brush : ExpectedMouse::Left::fill;
        tools.setLeftTool(filling ? EditorTools::LeftTool::Brush : EditorTools::LeftTool::Fill);
        return;
    }
    case Operation::mouse: {
        // Up to sixteen updates of the game's loop, `how & 15` of them and
        // one, each a byte of buttons and keys then the cursor's cell; bit 4
        // of `how` keeps the buttons held after the last. An update with no
        // button held lets them all go, as the game does.
        const std::uint8_t how = bytes.next();
        for (int i = 0; i <= (how & 15); ++i) {
            const std::uint8_t held = bytes.next();
            const int x = cursorFrom(bytes.next(), model.width);
            const int y = cursorFrom(bytes.next(), model.height);
            // A zoom moves the world under the cursor: no line joins the cells before and after.
            if (held & 0x10) {
                tools.breakLine();
                mouse.lastCell.reset();
            }
            const bool left = held & 1;
            const bool right = held & 2;
            if (!left && !right)
                release();
            else
                update(held & 8 ? std::nullopt : std::optional<sf::Vector2i>({x, y}), left, right, held & 4);
        }
        if (!(how & 0x10))
            release();
        return;
    }
    case Operation::pick: {
        // The middle click, inside the level: the brush takes the cell's
        // kind and picture, so that it paints the cell as it is (every
        // cell here is one some brush paints).
        const int x = coordinateFrom(bytes.next(), model.width);
        const int y = coordinateFrom(bytes.next(), model.height);
        if (!inside(model, x, y))
            return;
        const LevelBlock cell = document.level().getBlock(x, y);
        brush.pickFrom(cell);
        tools.endStamp();
        endStamp();
        if (!sameBlock(paintedBy(brush), cell))
            fail("picking the cell at " + at({x, y}) + " made a brush that paints another block: " + described(brush));
        return;
    }
    case Operation::selectTool: {
        // E: the left button selects and moves, or paints again.
        const bool selecting = mouse.left == ExpectedMouse::Left::select;
        mouse.left = selecting ? ExpectedMouse::Left::brush : ExpectedMouse::Left::select;
        tools.setLeftTool(selecting ? EditorTools::LeftTool::Brush : EditorTools::LeftTool::Select);
        return;
    }
    case Operation::copy:
    case Operation::cut:
    case Operation::erase: {
        regionCommand(operation);
        return;
    }
    case Operation::paste:
        paste();
        return;
    case Operation::escape:
        // As the editor's Escape does with the palette closed.
        document.clearSelection();
        tools.endStamp();
        selection.reset();
        endStamp();
        return;
    case Operation::count:
        break;
    }
}

void Editor::closeStrokeIn(ExpectedHistory& history) const
{
    if (!strokeOpen)
        return;
    std::string now = save(model);
    if (now != history.current()) {
        // A stroke keeps the cells it changed, so undo and redo restore those.
        const std::size_t changed = differingCells(strokeStart, model);
        history.commit(std::move(now), {changed, changed, false});
    }
}

void Editor::check(bool walk)
{
    const Level& level = document.level();
    checkCellCount(level, "the level");
    const std::string now = save(level);
    Level loaded;
    if (!load(loaded, now))
        fail("the saved level did not load");
    checkCellCount(loaded, "the level saved and loaded");
    checkSameBytes(now, save(loaded), "the level saved and loaded is not the level");
    checkPrinted(output, "", [] { return std::string("the operation or saving and loading after it"); });
    checkPrinted(lines, "", [] { return std::string("the document, past the lines of the operation,"); });
    if (!sameCells(model, level))
        checkSameBytes(save(model), now, "the level is not the one the operation should make");
    // While a stroke is held its cells are in the level but not yet a step.
    if (!strokeOpen)
        checkSameBytes(expected.current(), now, "the level is not the one the steps so far give");
    checkKeptDigest();
    if (walk) {
        checkUndoAndRedoOfEverything();
        checkKeptDigest();
    }
    if (document.isModified() != (strokeOpen || !expected.clean()))
        fail(std::string("the document says it is ") + (document.isModified() ? "modified" : "not modified"));
}

std::optional<StepEffect> Editor::step(LevelDocument& walked, ExpectedHistory& history, bool undo)
{
    const std::optional<StepEffect> taken = undo ? history.undo() : history.redo();
    if (undo)
        walked.undo();
    else
        walked.redo();
    const char* what = undo ? "an undo" : "a redo";
    std::string line = !taken ? ""
        : std::string(undo ? "Undo: " : "Redo: ") + std::to_string(undo ? taken->undoCells : taken->redoCells)
            + " cells\n";
    if (undo && !taken && history.saysNothingOlder())
        line = "Nothing more to undo: older steps were dropped (the history keeps "
            + std::to_string(EditHistory::maxSteps) + " steps, within 1.0 GB)\n";
    checkPrinted(lines, line, [&] {
        return what + (" with " + std::to_string(history.undoable())) + " steps left to undo";
    });
    checkCellCount(walked.level(), undo ? "after undo" : "after redo", history.undoable());
    if (walked.isModified() == history.clean())
        fail(std::string("after ") + what + " the document says it is " +
            (walked.isModified() ? "modified" : "not modified"));
    return taken;
}

// Undoes everything and redoes everything, and checks both ends against the
// model. Leaves every step done.
void Editor::walkEverything(LevelDocument& walked, ExpectedHistory& history)
{
    std::size_t undone = 0;
    while (step(walked, history, true))
        ++undone;
    checkSameBytes(history.current(), save(walked.level()), "undoing everything did not give back the starting level");
    while (step(walked, history, false)) {
    }
    checkSameBytes(history.current(), save(walked.level()), "redoing everything did not give the newest level");
    tally.longestUndo = std::max<std::uint64_t>(tally.longestUndo, undone);
}

// A held stroke would be closed by the first undo, so then the walk is
// made on copies and the input goes on with the stroke still held.
// Otherwise it is made on the document itself (copying a full history costs
// more than the walk), which then undoes again what was undone before it.
void Editor::checkUndoAndRedoOfEverything()
{
    if (strokeOpen) {
        Level walkedLevel = level;
        LevelDocument walked(walkedLevel, document);
        walked.removeListener(lineBreaker);
        walked.removeListener(marks);
        // The things read the document's own level: the walk's copy is another.
        walked.removeListener(things);
        ExpectedHistory history = expected;
        closeStrokeIn(history);
        walkEverything(walked, history);
        return;
    }
    const std::size_t undone = expected.steps() - expected.undoable();
    // The walk moves and drops the document's selection as a user's undo
    // would; back where it began, the selection is put back as it was.
    const std::optional<CellRect> selected = document.selection();
    lineBreaker.quiet = true;
    walkEverything(document, expected);
    for (std::size_t i = 0; i < undone; ++i)
        if (!step(document, expected, true))
            fail("undo found no step where it had found one before the walk");
    lineBreaker.quiet = false;
    if (selected)
        document.select(*selected);
    else
        document.clearSelection();
    checkSameBytes(expected.current(), save(document.level()),
        "undoing everything, redoing it and undoing again did not come back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CapturedOutput output;
    static DocumentLines lines;
    output.clear();
    lines.clear();
    ++tally.inputs;
    position = Position{};
    Bytes bytes(data, size);
    Editor editor(bytes, output, lines);
    editor.check();
    for (int operation = 0; operation < maxOperations && !bytes.done(); ++operation) {
        const auto chosen = static_cast<Operation>(bytes.next() % static_cast<int>(Operation::count));
        position = Position{operation, nameOf(chosen)};
        editor.perform(chosen);
        editor.check(!leavesDocumentAlone(chosen));
    }
    if (editor.trimmed() > 0)
        ++tally.inputsPastMaxSteps;
    return 0;
}
