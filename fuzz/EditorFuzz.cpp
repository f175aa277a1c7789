// Drives the editor's operations on a small level in the order the input
// gives them (strokes of paints and erases, strokes of each kind of brush,
// new levels of good and bad sizes, resizes by columns and rows within the
// limits and past them, undo, redo, save and load) and checks after every
// one of them that:
// the grid holds width x height cells; a level saved and loaded again writes
// the same bytes; undoing everything gives back the level before the oldest
// step the history keeps, and redoing everything then gives the newest level,
// byte for byte. The instrumented build turns any cell read or written
// outside the grid into an abort.
//
// The expected levels come from a model that knows nothing of how the
// history stores its steps: the bytes a save writes after each committed
// step, trimmed to the newest EditHistory::maxSteps like the history.
//
// Input layout (the input ends where its bytes do; missing arguments read as 0):
//   byte 0, 1, 2   start level: width % 9, height % 7, and a byte choosing its cells
//   then up to maxOperations operations: a byte whose value % the number of
//   operations picks one (the enum Operation below), then its arguments as
//   each case of perform() reads them. A block is one byte: bits 0-1 its
//   kind (0 "Empty", 1 "Block" solid, 2 "Platform" one-way, 3 "Decoration"),
//   bits 2-4 and 5-7 its tileset column and row.

#include "StringBuffer.h"
#include "editor/Brush.h"
#include "level/EditHistory.h"
#include "level/Level.h"
#include "level/LevelBlock.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>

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

// Keeps what the level prints during one operation, so that each can be
// checked for exactly the lines it should print, and nothing reaches the
// terminal thousands of times a second.
class CapturedOutput : public StringBuffer {
public:
    CapturedOutput() : saved(std::cout.rdbuf(this)) {}
    ~CapturedOutput() override { std::cout.rdbuf(saved); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

private:
    std::streambuf* saved;
};

// Where the failing input was when a check failed, for the message.
struct Position {
    int operation = -1;
    const char* name = "start";
};
Position position;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "editor fuzz: operation %d (%s): %s\n", position.operation, position.name, what.c_str());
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

// The grid alone: cheaper than comparing saves, for the checks of every cell write.
bool sameCells(const Level& a, const Level& b)
{
    return a.width == b.width && a.height == b.height
        && std::equal(a.blocks.begin(), a.blocks.end(), b.blocks.begin(), b.blocks.end(), sameBlock);
}

bool inside(const Level& level, int x, int y)
{
    return x >= 0 && y >= 0 && x < level.width && y < level.height;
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

// A coordinate from -2 to two past the last cell, so that a few writes of
// every stroke land just outside the grid. A grid with no row can be
// resized to any width, up to the largest int.
int coordinateFrom(std::uint8_t bits, int cells)
{
    const std::int64_t span = std::max(cells, 0) + std::int64_t{4};
    return static_cast<int>(bits % span - 2);
}

// The levels the history should give back, as the bytes a save writes: the
// level before the oldest step it keeps, then the level after each step.
class ExpectedHistory {
public:
    explicit ExpectedHistory(std::string start) { levels.push_back(std::move(start)); }

    void commit(std::string after)
    {
        levels.erase(levels.end() - static_cast<std::ptrdiff_t>(undone), levels.end());
        undone = 0;
        levels.push_back(std::move(after));
        if (levels.size() > EditHistory::maxSteps + 1) {
            levels.pop_front();
            ++trimmed;
        }
    }
    // The history closes a stroke before each undo, redo and new level: a
    // stroke that changed the level becomes a step then.
    void closeStroke(const std::string& now)
    {
        if (now != current())
            commit(now);
    }
    bool undo()
    {
        if (undoable() == 0)
            return false;
        ++undone;
        return true;
    }
    bool redo()
    {
        if (undone == 0)
            return false;
        --undone;
        return true;
    }

    const std::string& current() const { return levels[levels.size() - 1 - undone]; }
    const std::string& oldest() const { return levels.front(); }
    const std::string& newest() const { return levels.back(); }
    std::size_t steps() const { return levels.size() - 1; }
    std::size_t undoable() const { return steps() - undone; }

    std::uint64_t trimmed = 0; // steps that fell out of the history

private:
    std::deque<std::string> levels;
    std::size_t undone = 0;
};

// A new operation goes last, before count (the seeds and fuzz/make-editor-seeds.py
// name operations by number), with its name in nameOf and its case in
// Editor::perform; the check after it comes by itself. One that makes a
// step commits the saved level to `expected`; one that closes the open
// stroke first (as undo and a new level do) calls strokeClosed().
enum class Operation : std::uint8_t {
    paint, endStroke, burst, newLevel, undo, redo, saveAndLoad, writeOutside, brush, resize, count };

const char* nameOf(Operation operation)
{
    static const char* const names[] = {
        "paint", "end stroke", "burst", "new level", "undo", "redo", "save and load", "write outside", "brush",
        "resize"};
    static_assert(sizeof names / sizeof names[0] == static_cast<std::size_t>(Operation::count), "a name for each");
    return names[static_cast<int>(operation)];
}

// Figures for the whole run, printed at exit: that the rarer paths (a
// history past maxSteps, a failed new level, a write outside) were reached.
struct Tally {
    std::uint64_t inputs = 0;
    std::uint64_t operations[static_cast<int>(Operation::count)] = {};
    std::uint64_t cellWrites = 0;
    std::uint64_t writesOutside = 0;
    std::uint64_t failedNewLevels = 0;
    std::uint64_t guardedPlatforms = 0; // brush strokes that left a "Platform" alone
    std::uint64_t refusedResizes = 0;
    std::uint64_t inputsPastMaxSteps = 0;
    std::uint64_t longestUndo = 0;
    ~Tally()
    {
        std::fprintf(stderr, "editor: %llu inputs, %llu cell writes (%llu outside the grid, %llu on a guarded platform), "
                             "%llu failed new levels, %llu refused resizes, "
                             "%llu inputs past %zu steps, longest undo of everything %llu steps; operations:",
            static_cast<unsigned long long>(inputs), static_cast<unsigned long long>(cellWrites),
            static_cast<unsigned long long>(writesOutside), static_cast<unsigned long long>(guardedPlatforms),
            static_cast<unsigned long long>(failedNewLevels), static_cast<unsigned long long>(refusedResizes),
            static_cast<unsigned long long>(inputsPastMaxSteps), EditHistory::maxSteps,
            static_cast<unsigned long long>(longestUndo));
        constexpr int kinds = static_cast<int>(Operation::count);
        for (int i = 0; i < kinds; ++i)
            std::fprintf(stderr, " %s %llu%s", nameOf(static_cast<Operation>(i)),
                static_cast<unsigned long long>(operations[i]), i + 1 < kinds ? "," : "\n");
    }
};
Tally tally;

class Editor {
public:
    Editor(Bytes& bytes, CapturedOutput& output) : bytes(bytes), output(output), expected(start(bytes, level)) {}

    void perform(Operation operation);
    void check();
    std::uint64_t trimmed() const { return expected.trimmed; }

private:
    static std::string start(Bytes& bytes, Level& level);
    // One cell write through the history, made by `write`: the cell becomes
    // `block` when it is inside the grid and `paints` is true, and nothing
    // else changes. Returns what `write` returned.
    template <typename Write>
    std::string writeCell(int x, int y, const LevelBlock& block, bool paints, Write write);
    // One stroke of up to eight cells, `how & 7` of them and one, each
    // painted by paintAt(x, y). Bit 3 leaves the opening to the first cell
    // that changes, bit 4 leaves the stroke open (the button still held)
    // for the operations that follow.
    template <typename PaintAt>
    void stroke(std::uint8_t how, PaintAt paintAt);
    void paintCell(int x, int y, const LevelBlock& block);
    void brushCell(const Brush& brush, int x, int y);
    void newLevel(int width, int height);
    void resize(int columns, int rows);
    void undoOrRedo(bool undo);
    // The history has closed the stroke: a stroke that changed the level is a step now.
    void strokeClosed()
    {
        expected.closeStroke(save(level));
        strokeOpen = false;
    }
    void checkUndoAndRedoOfEverything(const std::string& now);
    void checkPrinted(const std::string& expectedText, const std::string& what)
    {
        const std::string printed = output.take();
        if (printed != expectedText)
            fail(what + " printed '" + printed + "' instead of '" + expectedText + "'");
    }

    Bytes& bytes;
    CapturedOutput& output;
    Level level;
    EditHistory history;
    ExpectedHistory expected;
    bool strokeOpen = false;
};

std::string Editor::start(Bytes& bytes, Level& level)
{
    const int width = bytes.next() % (maxStartWidth + 1);
    const int height = bytes.next() % (maxStartHeight + 1);
    const std::uint8_t fill = bytes.next();
    level.newLevel(width, height);
    level.infoLine = "editor fuzz";
    level.tilesetFileName = "tiles.png";
    // Cells of every kind in a pattern the byte picks, some left "Empty".
    for (int i = 0; i < width * height; ++i)
        level.setBlock(i % width, i / width, blockFrom(static_cast<std::uint8_t>(fill + i * (fill >> 3 | 1))));
    return save(level);
}

template <typename Write>
std::string Editor::writeCell(int x, int y, const LevelBlock& block, bool paints, Write write)
{
    ++tally.cellWrites;
    const std::size_t stepsBefore = history.undoableSteps();
    Level painted = level;
    if (!inside(level, x, y)) {
        ++tally.writesOutside;
    } else if (paints) {
        strokeOpen = strokeOpen || !sameBlock(level.getBlock(x, y), block);
        painted.setBlock(x, y, block);
    }
    std::string result = write();
    const auto at = [x, y] { return std::to_string(x) + "," + std::to_string(y); };
    // The history keeps the level's cells for itself and says nothing of writes outside.
    const std::string printed = output.take();
    if (!printed.empty())
        fail("a cell write through the history at " + at() + " printed '" + printed + "'");
    if (!sameCells(painted, level))
        fail("a cell write at " + at() + " changed what it should not");
    if (history.undoableSteps() != stepsBefore)
        fail("a cell write changed the number of undoable steps");
    return result;
}

template <typename PaintAt>
void Editor::stroke(std::uint8_t how, PaintAt paintAt)
{
    if (!(how & 0x08)) {
        history.beginStroke();
        strokeOpen = true;
    }
    for (int cell = 0; cell <= (how & 7); ++cell) {
        const int x = coordinateFrom(bytes.next(), level.width);
        const int y = coordinateFrom(bytes.next(), level.height);
        paintAt(x, y);
    }
    if (how & 0x10)
        return;
    history.endStroke();
    strokeClosed();
}

void Editor::paintCell(int x, int y, const LevelBlock& block)
{
    writeCell(x, y, block, true, [&] {
        history.setBlock(level, x, y, block);
        return std::string();
    });
}

// A "Platform" is never painted over, only erased; the line the game prints
// names what was painted, or the erase when it changed the cell.
void Editor::brushCell(const Brush& brush, int x, int y)
{
    const LevelBlock block = brush.block();
    const BrushKind& kind = brush.kindRow();
    const bool erases = kind.erases();
    const bool guarded = !kind.paintsOver(level.getBlock(x, y));
    const bool changes = inside(level, x, y) && !guarded && !sameBlock(level.getBlock(x, y), block);
    if (guarded)
        ++tally.guardedPlatforms;
    const std::string line = writeCell(x, y, block, !guarded, [&] { return brush.paint(level, history, x, y); });
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    std::string expectedLine;
    // The kinds that say so only for a change (the eraser, the places of a run) and those that always do.
    if (!guarded && (changes || kind.saysEveryUpdate))
        expectedLine = std::string(kind.id == Brush::Kind::Eraser ? "Erased at: "
                               : kind.id == Brush::Kind::Platform ? "One-way platform added at: "
                               : kind.id == Brush::Kind::Decoration ? "Decoration added at: "
                               : kind.id == Brush::Kind::Goal ? "Goal added at: "
                               : kind.id == Brush::Kind::Start ? "Start added at: "
                                                                : "Platform added at: ") + at;
    if (line != expectedLine)
        fail(std::string("a ") + Brush::kindName(brush.kind) + " brush at " + at + " said '" + line +
            "' instead of '" + expectedLine + "'");
}

void Editor::newLevel(int width, int height)
{
    const std::int64_t cells = static_cast<std::int64_t>(width) * height;
    const bool fits = cells >= 0 && cells <= Level::maxCells;
    strokeClosed(); // the history closes it first, whether the new level is made or not
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    try {
        history.newLevel(level, width, height);
    } catch (const std::length_error&) {
        ++tally.failedNewLevels;
        if (fits)
            fail("a new level of " + size + " failed");
        checkSameBytes(expected.current(), save(level), "a failed new level of " + size + " changed the level");
        return;
    }
    if (!fits)
        fail("a new level of " + size + " was made");
    Level fresh = level;
    fresh.newLevel(width, height);
    checkSameBytes(save(fresh), save(level), "a new level of " + size + " is not an empty grid of that size");
    expected.commit(save(level));
}

// The level resized by hand: the cells both sizes hold stay where they
// are, new ones are "Empty". A refused resize changes nothing and leaves
// an open stroke open; a made one closes it first, then is a step.
void Editor::resize(int columns, int rows)
{
    const std::int64_t width = static_cast<std::int64_t>(level.width) + columns;
    const std::int64_t height = static_cast<std::int64_t>(level.height) + rows;
    const bool allowed = level.width >= 0 && level.height >= 0 && !(columns < 0 && width < 1)
        && !(rows < 0 && height < 1) && width * height <= Level::maxCells && width <= Level::maxCells
        && height <= Level::maxCells;
    const std::string size = std::to_string(columns) + " columns and " + std::to_string(rows) + " rows to a " +
        std::to_string(level.width) + " x " + std::to_string(level.height) + " level";
    const std::string before = save(level);
    const Level old = level;
    const std::optional<std::string> refusal = history.resize(level, columns, rows);
    checkPrinted("", "a resize");
    if (refusal) {
        ++tally.refusedResizes;
        if (allowed)
            fail("adding " + size + " was refused: " + *refusal);
        if (refusal->empty())
            fail("adding " + size + " was refused without a reason");
        checkSameBytes(before, save(level), "a refused resize changed the level");
        return;
    }
    if (!allowed)
        fail("adding " + size + " was made");
    Level resized = old;
    resized.newLevel(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < std::min(old.height, resized.height); ++y)
        for (int x = 0; x < std::min(old.width, resized.width); ++x)
            resized.setBlock(x, y, old.getBlock(x, y));
    checkSameBytes(save(resized), save(level), "adding " + size + " did not keep the cells in place");
    expected.closeStroke(before);
    strokeOpen = false;
    expected.commit(save(level));
}

void Editor::undoOrRedo(bool undo)
{
    strokeClosed();
    const bool restored = (undo ? history.undo(level) : history.redo(level)).has_value();
    const bool expectedRestored = undo ? expected.undo() : expected.redo();
    if (restored != expectedRestored)
        fail(std::string(undo ? "undo" : "redo") + (restored ? " restored a step there is not" : " found no step"));
}

void Editor::perform(Operation operation)
{
    ++tally.operations[static_cast<int>(operation)];
    switch (operation) {
    case Operation::paint:
        // Each cell's block follows its coordinates.
        stroke(bytes.next(), [this](int x, int y) { paintCell(x, y, blockFrom(bytes.next())); });
        return;
    case Operation::endStroke:
        history.endStroke();
        strokeClosed();
        return;
    case Operation::burst: {
        // Up to 64 strokes of one cell each, every one a change: enough of
        // them fill the history past maxSteps within a short input.
        const int strokes = 1 + bytes.next() % 64;
        const int first = bytes.next();
        const int stride = 1 + bytes.next() % 7;
        const std::int64_t cells = static_cast<std::int64_t>(level.width) * level.height;
        if (level.width <= 0 || level.height <= 0)
            return;
        for (int i = 0; i < strokes; ++i) {
            const auto cell = static_cast<int>((first + static_cast<std::int64_t>(i) * stride) % cells);
            const int x = cell % level.width;
            const int y = cell / level.width;
            const bool empty = level.getBlock(x, y).name == "Empty";
            history.beginStroke();
            strokeOpen = true;
            paintCell(x, y, empty ? LevelBlock("Block", 4, 4, true, false) : LevelBlock());
            history.endStroke();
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
    case Operation::saveAndLoad: {
        // Into the level being edited, as the game loads its file; the
        // history, open stroke and all, goes on over the level read back.
        const std::string saved = save(level);
        if (!load(level, saved))
            fail("a saved level did not load");
        checkSameBytes(saved, save(level), "a saved level loaded back different");
        return;
    }
    case Operation::writeOutside: {
        // Straight to the level, past the history, beyond one of its four
        // edges (a size of zero or less included): one line, and nothing changes.
        const std::uint8_t where = bytes.next();
        const int along = static_cast<std::int8_t>(bytes.next());
        const int away = where >> 2;
        // Past the far edge of a level as wide as the largest int is that int.
        const auto past = [away](int edge) {
            return static_cast<int>(std::min<std::int64_t>(std::int64_t{edge} + away, INT_MAX));
        };
        const int x = (where & 3) == 0 ? -1 - away : (where & 3) == 1 ? past(level.width) : along;
        const int y = (where & 3) == 2 ? -1 - away : (where & 3) == 3 ? past(level.height) : along;
        ++tally.writesOutside;
        const std::string before = save(level);
        level.setBlock(x, y, blockFrom(bytes.next()));
        checkPrinted("Tried to set block outside level at " + std::to_string(x) + "," + std::to_string(y) + "\n",
            "a write outside the level");
        checkSameBytes(before, save(level), "a write outside the level changed it");
        return;
    }
    case Operation::brush: {
        // A stroke with one brush: the byte after the stroke's first is
        // the brush, bits 0-1 its kind (keys 1 to 4; with the stroke's bit 6,
        // a place of the run, keys 5 and 6) and the rest its picture, as for a block.
        const std::uint8_t how = bytes.next();
        const std::uint8_t bits = bytes.next();
        Brush brush;
        brush.kind = static_cast<Brush::Kind>((how & 0x40) ? 4 + (bits & 1) : bits & 3);
        brush.tileX = (bits >> 2) & 7;
        brush.tileY = bits >> 5;
        stroke(how, [this, &brush](int x, int y) { brushCell(brush, x, y); });
        return;
    }
    case Operation::resize: {
        // A column or a row more or fewer, as the game's keys make them, or
        // (bit 7) a count from a table: to the cap and one past it, to no
        // cell at all, and counts at the ends of an int.
        const std::uint8_t how = bytes.next();
        const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        if (!(how & 0x80)) {
            const auto& [columns, rows] = steps[how % 4];
            resize(columns, rows);
            return;
        }
        const int height = level.height > 0 ? level.height : 1;
        const int width = level.width > 0 ? level.width : 1;
        // Kept below the largest int, so that one past it is a count too.
        const auto toCap = [](std::int64_t fits, int now) {
            return static_cast<int>(std::min<std::int64_t>(fits - now, INT_MAX - 1));
        };
        const int columnsToCap = toCap(Level::maxCells / height, level.width);
        const int rowsToCap = toCap(Level::maxCells / width, level.height);
        const std::pair<int, int> counts[] = {{columnsToCap, 0}, {columnsToCap + 1, 0}, {0, rowsToCap},
            {0, rowsToCap + 1}, {-level.width, 0}, {0, -level.height}, {1 - level.width, 1 - level.height},
            {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
        const auto& [columns, rows] = counts[how % (sizeof counts / sizeof counts[0])];
        resize(columns, rows);
        return;
    }
    case Operation::count:
        break;
    }
}

void Editor::check()
{
    checkCellCount(level, "the level");
    const std::string now = save(level);
    Level loaded;
    if (!load(loaded, now))
        fail("the saved level did not load");
    checkCellCount(loaded, "the level saved and loaded");
    checkSameBytes(now, save(loaded), "the level saved and loaded is not the level");
    checkPrinted("", "the operation or saving and loading after it");
    // While a stroke is open its cells are in the level but not yet a step.
    if (!strokeOpen)
        checkSameBytes(expected.current(), now, "the level is not the one the steps so far give");
    checkUndoAndRedoOfEverything(now);
}

// Undoes (or redoes) until there is nothing left to, and checks the number
// of steps that took and the level it ends on.
std::size_t walkToEnd(Level& walked, EditHistory& walk, bool undo, std::size_t expectedSteps,
    const std::string& expectedLevel, const char* wrongLevel)
{
    std::size_t steps = 0;
    while ((undo ? walk.undo(walked) : walk.redo(walked)).has_value())
        checkCellCount(walked, undo ? "after undo" : "after redo", ++steps);
    if (steps != expectedSteps)
        fail(std::string(undo ? "undoing everything undid " : "redoing everything redid ") + std::to_string(steps) +
            " steps, not " + std::to_string(expectedSteps));
    checkSameBytes(expectedLevel, save(walked), wrongLevel);
    return steps;
}

// Undoes everything, then redoes everything, and checks both ends against
// the model. Leaves every step done.
void walkEverything(Level& walked, EditHistory& walk, const ExpectedHistory& model)
{
    const std::size_t undone = walkToEnd(walked, walk, true, model.undoable(), model.oldest(),
        "undoing everything did not give back the starting level");
    walkToEnd(walked, walk, false, model.steps(), model.newest(), "redoing everything did not give the newest level");
    if (undone > tally.longestUndo)
        tally.longestUndo = undone;
}

// An open stroke would be closed by the first undo, so then the walk is
// made on copies and the input goes on with the stroke still open.
// Otherwise it is made on the editor itself (copying a full history costs
// more than the walk), which then undoes again what was undone before it.
void Editor::checkUndoAndRedoOfEverything(const std::string& now)
{
    if (strokeOpen) {
        Level walked = level;
        EditHistory walk = history;
        ExpectedHistory model = expected;
        model.closeStroke(now);
        walkEverything(walked, walk, model);
        return;
    }
    walkEverything(level, history, expected);
    for (std::size_t step = expected.undoable(); step < expected.steps(); ++step)
        if (!history.undo(level))
            fail("undo found no step where it had found one before the walk");
    checkSameBytes(now, save(level), "undoing everything, redoing it and undoing again did not come back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CapturedOutput output;
    output.take();
    ++tally.inputs;
    position = Position{};
    Bytes bytes(data, size);
    Editor editor(bytes, output);
    editor.check();
    for (int operation = 0; operation < maxOperations && !bytes.done(); ++operation) {
        const auto chosen = static_cast<Operation>(bytes.next() % static_cast<int>(Operation::count));
        position = Position{operation, nameOf(chosen)};
        editor.perform(chosen);
        editor.check();
    }
    if (editor.trimmed() > 0)
        ++tally.inputsPastMaxSteps;
    return 0;
}
