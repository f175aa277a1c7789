#include "editor/LevelDocument.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace {
sf::Vector2i sizeOf(const Level& level)
{
    return {level.width, level.height};
}
}

LevelDocument::LevelDocument(Level& level, std::ostream& out) : out(out), grid(level)
{
}

LevelDocument::LevelDocument(Level& level, const LevelDocument& other)
    : out(other.out), grid(level), edits(other.edits), listeners(other.listeners), savedState(other.savedState),
      changes(other.changes), selected(other.selected), paintingWith(other.paintingWith), paintingBlock(other.paintingBlock), line(other.line),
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
    const bool read = grid.load(fileName);
    edits = EditHistory();
    saved();
    tellLoaded();
    return read;
}

bool LevelDocument::save(const std::string& fileName, const std::string& savedLine)
{
    // The stroke still held goes into the file; it becomes a step of its own first.
    edits.endStroke();
    if (!grid.save(fileName))
        return false;
    saved();
    out << savedLine << std::endl;
    for (LevelListener* listener : listeners)
        listener->levelSaved();
    return true;
}

void LevelDocument::replace(Level level)
{
    grid = std::move(level);
    edits = EditHistory();
    saved();
    tellLoaded();
}

bool LevelDocument::isModified() const
{
    return edits.strokeOpenWithChanges() || edits.state() != savedState;
}

bool LevelDocument::paint(const Brush& brush, sf::Vector2i cell)
{
    if (!(brush == paintingWith)) {
        paintingWith = brush;
        paintingBlock = brush.block();
    }
    const Brush::Painted painted = brush.paintCell(grid, edits, cell.x, cell.y, paintingBlock);
    if (painted.changed)
        tellCells(CellRect{cell, {1, 1}}, [cell](const LevelListener::CellVisitor& visit) { visit(cell); });
    if (!painted.says)
        return false;
    // Made in a buffer kept for it and written at once: a quick stroke
    // prints thousands of these an update. The same bytes and flush as a
    // stream's line.
    const char* words = brush.kindRow().paintedLine;
    if (words != lineWords) {
        lineWords = words;
        lineStart = std::strlen(words);
        if (lineStart + lineNumbers <= line.size())
            std::copy(words, words + lineStart, line.begin());
    }
    if (lineStart + lineNumbers > line.size()) {
        out << words << cell.x << ',' << cell.y << std::endl;
        return true;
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
    return true;
}

void LevelDocument::endStroke()
{
    edits.endStroke();
}

std::size_t LevelDocument::paintCells(const ChangeSet& changes, const std::string& line)
{
    std::vector<sf::Vector2i> changed;
    CellRect area;
    for (const ChangeSet::Cell& cell : changes.cells()) {
        if (cell.x < 0 || cell.y < 0 || cell.x >= grid.width || cell.y >= grid.height)
            continue;
        if (edits.setBlock(grid, cell.x, cell.y, changes.block(cell))) {
            changed.push_back({cell.x, cell.y});
            area.include({cell.x, cell.y});
        }
    }
    if (!changed.empty())
        tellCells(area, [&changed](const LevelListener::CellVisitor& visit) {
            for (const sf::Vector2i& cell : changed)
                visit(cell);
        });
    if (!line.empty())
        out << line << std::endl;
    return changed.size();
}

std::size_t LevelDocument::apply(const ChangeSet& changes, const std::string& line)
{
    const std::size_t changed = edits.apply(grid, changes);
    if (changed > 0)
        tellLastStep();
    if (!line.empty())
        out << line << std::endl;
    return changed;
}

void LevelDocument::newLevel(int width, int height)
{
    edits.newLevel(grid, width, height);
    out << "Created new level" << std::endl;
    tellReplaced();
}

void LevelDocument::replaceCells(Level with, const std::string& line)
{
    edits.replaceGrid(grid, std::move(with));
    out << line << std::endl;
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
    tellLastStep();
}

void LevelDocument::undo()
{
    if (const auto restored = edits.undo(grid)) {
        out << "Undo: " << *restored << " cells" << std::endl;
        tellLastStep();
    }
}

void LevelDocument::redo()
{
    if (const auto restored = edits.redo(grid)) {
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
