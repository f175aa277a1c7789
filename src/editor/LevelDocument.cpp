#include "editor/LevelDocument.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
sf::Vector2i sizeOf(const Level& level)
{
    return {level.width, level.height};
}

// "6.0 GB", "512 MB", "64 kB": a memory size as a line shows it.
std::string memoryText(std::size_t bytes)
{
    constexpr std::size_t kilo = 1024;
    if (bytes >= kilo * kilo * kilo) {
        char text[32];
        const double giga = static_cast<double>(kilo * kilo * kilo);
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / giga);
        return text;
    }
    if (bytes >= kilo * kilo)
        return std::to_string(bytes / (kilo * kilo)) + " MB";
    return std::to_string(bytes / kilo) + " kB";
}
}

LevelDocument::LevelDocument(Level& level, std::ostream& out) : out(out), grid(level)
{
}

LevelDocument::LevelDocument(Level& level, const LevelDocument& other)
    : out(other.out), grid(level), edits(other.edits), fileGuard(other.fileGuard), listeners(other.listeners),
      savedState(other.savedState), changes(other.changes), selected(other.selected),
      saidStepsDropped(other.saidStepsDropped), saidNothingOlder(other.saidNothingOlder), line(other.line),
      lineWords(other.lineWords), lineStart(other.lineStart)
{
}

void LevelDocument::addListener(LevelListener& listener)
{
    listeners.push_back(&listener);
}

void LevelDocument::removeListener(LevelListener& listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

bool LevelDocument::load(const std::string& fileName)
{
    std::string refusal;
    const bool read = grid.load(fileName, ReaderOptions(), refusal);
    fileGuard.read(fileName, refusal);
    startHistoryAfresh();
    tellLoaded();
    return read;
}

bool LevelDocument::save(const std::string& fileName, const std::string& savedLine)
{
    // The stroke still held goes into the file; it becomes a step of its own first.
    edits.endStroke();
    if (!fileGuard.clearForSave(fileName) || !grid.save(fileName))
        return false;
    fileGuard.saved(fileName);
    saved();
    out << savedLine << std::endl;
    for (LevelListener* listener : listeners)
        listener->levelSaved();
    return true;
}

void LevelDocument::replace(Level level)
{
    grid = std::move(level);
    startHistoryAfresh();
    tellLoaded();
}

void LevelDocument::startHistoryAfresh()
{
    const std::size_t limit = edits.byteLimit();
    edits = EditHistory();
    edits.setByteLimit(limit);
    saidStepsDropped = false;
    saidNothingOlder = false;
    saved();
}

bool LevelDocument::isModified() const
{
    return edits.strokeOpenWithChanges() || edits.state() != savedState;
}

Painted LevelDocument::paint(const Paint& paint)
{
    Painted painted;
    // One block for a brush's every cell; a larger clip's cell by its place.
    const LevelBlock* const single = paint.cells.size() == sf::Vector2i(1, 1) ? &paint.cells.at(0, 0) : nullptr;
    const auto blockAt = [&](sf::Vector2i cell) -> const LevelBlock& {
        return single ? *single : paint.cells.at(cell.x - paint.area.origin.x, cell.y - paint.area.origin.y);
    };
    // One cell of the paint, inside the level: the rule asked, the block put,
    // the stroke's line said. True when the cell changed.
    const auto paintCell = [&](sf::Vector2i cell) {
        const LevelBlock& block = blockAt(cell);
        if (paint.emptyLeavesBelow && CellClip::leavesWhatIsBelow(block))
            return false;
        // Read in place: a stroke or a fill paints thousands of cells an update.
        if (!BrushKind::covered(paint.covers, grid.cellAt(cell.x, cell.y)))
            return false;
        ++painted.reached;
        // Painting what is already there changes nothing; only some kinds say so anyway.
        const bool changed = edits.setBlock(grid, cell.x, cell.y, block);
        painted.changed += changed ? 1 : 0;
        if (paint.says && (changed || paint.says->saysEveryUpdate)) {
            ++painted.said;
            sayPainted(paint.says->paintedLine, cell);
        }
        return changed;
    };
    const bool ownStep = paint.step == Paint::Step::OfItsOwn;
    if (!ownStep && !paint.region && paint.lifted.empty() && paint.area.size == sf::Vector2i(1, 1)) {
        // A stroke's cell, the paint made most often: no rectangle to clip, no list to keep.
        const sf::Vector2i cell = paint.area.origin;
        if (cell.x >= 0 && cell.y >= 0 && cell.x < grid.width && cell.y < grid.height
            && paintCell(cell))
            tellCells(CellRect{cell, {1, 1}}, [cell](const LevelListener::CellVisitor& visit) { visit(cell); });
        return painted;
    }

    std::uint64_t stateBefore = 0;
    // A step of its own closes the stroke before it, as it does the one it makes.
    if (ownStep) {
        edits.endStroke();
        stateBefore = edits.state();
    }
    // The stroke's changed cells, told at the end; a step of its own tells its cells as undo would.
    strokeCells.clear();
    CellRect strokeArea;
    const auto noteChanged = [&](sf::Vector2i cell) {
        if (ownStep)
            return;
        strokeCells.push_back(grid.indexOf(cell.x, cell.y));
        strokeArea.include(cell);
    };
    if (!paint.lifted.empty()) {
        const CellRect lifted = paint.lifted.clippedTo(grid.width, grid.height);
        for (int y = lifted.origin.y; y < lifted.end().y; ++y)
            for (int x = lifted.origin.x; x < lifted.end().x; ++x)
                if (edits.setBlock(grid, x, y, LevelBlock())) {
                    ++painted.changed;
                    noteChanged({x, y});
                }
    }
    const CellRect inside = paint.area.clippedTo(grid.width, grid.height);
    const auto visit = [&](sf::Vector2i cell) {
        if (paintCell(cell))
            noteChanged(cell);
    };
    if (paint.region) {
        paint.region->forEach([&](sf::Vector2i cell) {
            if (inside.contains(cell))
                visit(cell);
        });
    } else {
        for (int y = inside.origin.y; y < inside.end().y; ++y)
            for (int x = inside.origin.x; x < inside.end().x; ++x)
                visit({x, y});
    }

    if (ownStep) {
        edits.endStroke();
        sayIfStepsDropped();
        if (edits.state() != stateBefore)
            tellLastStep();
    } else if (!strokeCells.empty()) {
        const std::size_t width = static_cast<std::size_t>(grid.width);
        tellCells(strokeArea, [this, width](const LevelListener::CellVisitor& visit) {
            for (const std::size_t cell : strokeCells)
                visit({static_cast<int>(cell % width), static_cast<int>(cell / width)});
        });
    }
    return painted;
}

void LevelDocument::sayPainted(const char* words, sf::Vector2i cell)
{
    // Made in a buffer kept for it and written at once: a quick stroke
    // prints thousands of these an update. The same bytes and flush as a
    // stream's line.
    if (words != lineWords) {
        lineWords = words;
        lineStart = std::strlen(words);
        if (lineStart + lineNumbers <= line.size())
            std::copy(words, words + lineStart, line.begin());
    }
    if (lineStart + lineNumbers > line.size()) {
        out << words << cell.x << ',' << cell.y << std::endl;
        return;
    }
    char* const end = line.data() + line.size();
    char* at = std::to_chars(line.data() + lineStart, end, cell.x).ptr;
    *at++ = ',';
    at = std::to_chars(at, end, cell.y).ptr;
    *at++ = '\n';
    // Straight to the stream's buffer, without a sentry a call: what
    // std::endl does, a line and a flush.
    if (std::streambuf* const buffer = out.rdbuf()) {
        buffer->sputn(line.data(), at - line.data());
        buffer->pubsync();
    }
}

void LevelDocument::endStroke()
{
    edits.endStroke();
    sayIfStepsDropped();
}

void LevelDocument::sayIfStepsDropped()
{
    if (edits.takeDroppedForBytes() == 0 || saidStepsDropped)
        return;
    saidStepsDropped = true;
    out << "Undo: the oldest steps are dropped, to keep the history within " << memoryText(edits.byteLimit())
        << std::endl;
}

void LevelDocument::newLevel(int width, int height)
{
    edits.newLevel(grid, width, height);
    out << "Created new level" << std::endl;
    sayIfStepsDropped();
    tellReplaced();
}

void LevelDocument::replaceCells(Level with, const std::string& line)
{
    edits.replaceGrid(grid, std::move(with));
    out << line << std::endl;
    sayIfStepsDropped();
    tellReplaced();
}

void LevelDocument::resize(int addColumns, int addRows, bool atTopLeft)
{
    const auto refusal = atTopLeft ? edits.resizeFromTopLeft(grid, addColumns, addRows)
                                   : edits.resize(grid, addColumns, addRows);
    if (refusal) {
        out << "Cannot resize the level: " << *refusal << std::endl;
        return;
    }
    out << "Resized level to " << grid.width << " x " << grid.height << std::endl;
    sayIfStepsDropped();
    tellLastStep();
}

void LevelDocument::undo()
{
    const auto restored = edits.undo(grid);
    // The stroke the undo ended is a step of its own, taken back at once.
    sayIfStepsDropped();
    if (restored) {
        saidNothingOlder = false;
        out << "Undo: " << *restored << " cells" << std::endl;
        tellLastStep();
        return;
    }
    // Past the oldest step kept, with older ones gone: said once, not at every press.
    if (!edits.droppedOldest() || saidNothingOlder)
        return;
    saidNothingOlder = true;
    out << "Nothing more to undo: older steps were dropped (the history keeps " << EditHistory::maxSteps
        << " steps, within " << memoryText(edits.byteLimit()) << ")" << std::endl;
}

void LevelDocument::redo()
{
    const auto restored = edits.redo(grid);
    sayIfStepsDropped();
    if (restored) {
        out << "Redo: " << *restored << " cells" << std::endl;
        tellLastStep();
    }
}

void LevelDocument::select(const CellRect& cells)
{
    const CellRect inside = cells.clippedTo(grid.width, grid.height);
    setSelection(inside.empty() ? std::nullopt : std::optional<CellRect>(inside));
}

void LevelDocument::clearSelection()
{
    setSelection(std::nullopt);
}

void LevelDocument::setSelection(const std::optional<CellRect>& cells)
{
    if (cells == selected)
        return;
    selected = cells;
    for (LevelListener* listener : listeners)
        listener->selectionChanged(selected);
}

void LevelDocument::saved()
{
    savedState = edits.state();
}

void LevelDocument::tellCells(const CellRect& bounds, const LevelListener::ChangedCells& cells)
{
    ++changes;
    for (LevelListener* listener : listeners)
        listener->cellsChanged(bounds, cells);
}

void LevelDocument::tellLastStep()
{
    const EditHistory::LastChange change = edits.lastChange();
    switch (change.kind) {
    case EditHistory::LastChange::Kind::Nothing:
        return;
    case EditHistory::LastChange::Kind::Grid:
        tellReplaced();
        return;
    case EditHistory::LastChange::Kind::Resize:
        ++changes;
        for (LevelListener* listener : listeners)
            listener->levelResized(sizeOf(grid), change.shift);
        if (selected)
            select(CellRect{selected->origin + change.shift, selected->size});
        return;
    case EditHistory::LastChange::Kind::Cells:
        break;
    }
    const EditHistory& history = edits;
    tellCells(change.area, [&history](const LevelListener::CellVisitor& visit) {
        history.forEachCellOfLastStep([&visit](int x, int y) { visit({x, y}); });
    });
}

void LevelDocument::tellLoaded()
{
    ++changes;
    for (LevelListener* listener : listeners)
        listener->levelLoaded(sizeOf(grid));
    clearSelection();
}

void LevelDocument::tellReplaced()
{
    ++changes;
    for (LevelListener* listener : listeners)
        listener->levelReplaced(sizeOf(grid));
    clearSelection();
}
