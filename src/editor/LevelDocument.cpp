/*
 * Carries out the changes of a level, records them in its history, tells the listeners and says a
 * line about them. A small change is made at once; a large one becomes a Work, whose job makes the
 * result apart from the level, and which finishWork later lands on the game's thread. At most one
 * Work is under way: mayChange refuses a change that cannot go on beside it, while load, replace
 * and replaceCells wait for it to land first. Listeners hear of a change only once the level holds
 * it, but may prepare for it on the job's thread.
 */
#include "editor/LevelDocument.h"

#include "framework/EscapedText.h"
#include "level/LevelSnapshot.h"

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

const char* const busyLine = "The level is busy with the last change: this one is not made";

// "6.0 GB", "512 MB", "64 kB": a memory size as a line shows it.
std::string memoryText(std::size_t bytes)
{
    // The largest unit that fits is taken, and only gigabytes keep a decimal; the others are cut
    // down, so 1.5 MB shows as "1 MB" and 500 bytes as "0 kB".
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

// The work beside the game and what it makes, read by the game's thread
// only once the job is done.
struct LevelDocument::Work {
    enum class Kind { Paint, Replay, Resize, Save };
    explicit Work(Kind kind) : kind(kind) {}

    const Kind kind;
    bool refused = false;              // the busy line has been said
    std::vector<LevelListener*> told;  // the listeners as it started, prepared on its thread

    // A paint, a resize: the level it leads to and the history that made the step.
    Level next;
    // Holds the step being made, or the stroke handed over to it, until land gives it to the
    // document's history.
    EditHistory apart;
    bool ownStep = true;
    bool strokeChanged = false;        // the stroke handed to it had changed cells
    bool strokeEnded = false;          // and the buttons came up meanwhile: it ends as it lands
    // Each is y * width + x: in a level 10 cells wide, 23 is the cell (3, 2).
    std::vector<std::size_t> changed;  // a stroke's paint: the cells it changed
    CellRect changedArea;
    EditLines lines;
    std::function<void()> then;        // what follows the line, on the game's thread
    // An undo or redo.
    std::optional<EditHistory::Replay> replay;
    // A resize.
    sf::Vector2i shift;

    // A save.
    std::unique_ptr<LevelSnapshot> snapshot;
    std::string fileName;
    std::string savedLine;
    std::uint64_t state = 0;           // the history's, at the save
    bool written = false;
    std::string failureLines;

    // Last, so that it is joined before anything it works on goes.
    std::unique_ptr<BackgroundJob> job;
};

LevelDocument::LevelDocument(Level& level, std::ostream& out)
    : voice(std::make_shared<Announcer>(out)), grid(level)
{
}

// A shared_ptr made from an empty one owns nothing: the announcer is used but not deleted here, so
// it must outlive this document and the documents constructed from it.
LevelDocument::LevelDocument(Level& level, Announcer& announcer)
    : voice(std::shared_ptr<Announcer>(), &announcer), grid(level)
{
}

LevelDocument::~LevelDocument()
{
    // A change still being made is dropped, not landed. It goes first, while the history its job
    // may be reading still exists.
    work.reset();
    freeing.reset();
}

// Work under way is not taken over: a change being made beside the game stays with the other
// document and lands only there.
LevelDocument::LevelDocument(Level& level, const LevelDocument& other)
    : voice(other.voice), grid(level), beside(other.beside), edits(other.edits), fileGuard(other.fileGuard), listeners(other.listeners),
      savedState(other.savedState), changes(other.changes), selected(other.selected),
      saidStepsDropped(other.saidStepsDropped), saidNothingOlder(other.saidNothingOlder), line(other.line),
      lineWords(other.lineWords), lineStart(other.lineStart)
{
}

// True only for the document's own level during a save. The copy that a job paints is never the
// one being written, so its rows need no keeping.
bool LevelDocument::keepsRowsOf(const Level& target) const
{
    return work && work->snapshot && &target == &grid;
}

bool LevelDocument::mayChange(bool paint)
{
    // A paint made at once may go on during a save, because the snapshot keeps a row before it
    // changes. Anything else that asks here is refused while work is under way.
    if (!work || (paint && work->kind == Work::Kind::Save))
        return true;
    // Said once for each Work, so that a button held down does not repeat the line at every
    // update.
    if (!work->refused) {
        work->refused = true;
        say(busyLine);
    }
    return false;
}

std::optional<float> LevelDocument::progress() const
{
    if (!work)
        return std::nullopt;
    return work->job->progress();
}

void LevelDocument::update()
{
    if (work && work->job->done())
        finishWork();
}

void LevelDocument::finishWork()
{
    if (!work)
        return;
    // Returns at once when called from update, which has seen the job done; other callers may wait
    // here for the rest of it.
    work->job->wait();
    // Taken out of the member before it lands: endStroke then closes the stroke in the document's
    // own history, and the callback run by land may start the next change.
    std::unique_ptr<Work> done = std::move(work);
    land(*done);
    dispose(std::move(done));
}

void LevelDocument::startWork(std::unique_ptr<Work> started, std::function<void(Work&, BackgroundJob::Progress&)> make)
{
    Work& made = *started;
    // A copy, so that addListener may change the document's list while the job goes through this
    // one.
    made.told = listeners;
    // Set before the job starts, because paintInto reads this member on the job's thread, through
    // keepsRowsOf. The Work itself stays where it is, so the reference to it holds.
    work = std::move(started);
    made.job = std::make_unique<BackgroundJob>([this, &made, make = std::move(make)](BackgroundJob::Progress& progress) {
        make(made, progress);
        // A save changes no cell, so there is nothing for a listener to prepare.
        if (made.kind != Work::Kind::Save)
            prepareListeners(made);
    });
    // With this setting the change has landed before the caller goes on, as if it had been made at
    // once.
    if (beside.waitForEach)
        finishWork();
}

// Runs on the job's thread once the result is made. The listeners see the level to come while the
// game still has the old one; land then tells them of the change, or calls unprepare if the job
// failed.
void LevelDocument::prepareListeners(Work& made)
{
    // A paint that changed nothing lands as nothing, and no listener hears of it.
    if (made.kind == Work::Kind::Paint && (made.ownStep ? made.apart.undoableSteps() == 0 : made.changed.empty()))
        return;
    const Level& after = made.kind == Work::Kind::Replay ? made.replay->level : made.next;
    using Kind = EditHistory::LastChange::Kind;
    // A replay may be of any kind of step, so its kind comes from the history; the other two are
    // known from the work.
    const Kind kind = made.kind == Work::Kind::Replay ? made.replay->change.kind
        : made.kind == Work::Kind::Resize            ? Kind::Resize
                                                     : Kind::Cells;
    // At least 1, since the width divides below.
    const auto width = static_cast<std::size_t>(std::max(after.width, 1));
    const LevelListener::ChangedCells cells = [&](const LevelListener::CellVisitor& visit) {
        const auto visitXY = [&visit](int x, int y) { visit({x, y}); };
        if (made.kind == Work::Kind::Replay)
            edits.forEachCellOf(*made.replay, visitXY);
        else if (made.ownStep)
            made.apart.forEachCellOfLastStep(visitXY);
        else
            for (const std::size_t cell : made.changed)
                visit({static_cast<int>(cell % width), static_cast<int>(cell / width)});
    };
    for (LevelListener* listener : made.told) {
        switch (kind) {
        case Kind::Nothing: break;
        case Kind::Cells: listener->prepareCells(after, cells); break;
        case Kind::Resize:
            listener->prepareResized(after, made.kind == Work::Kind::Replay ? made.replay->change.shift : made.shift);
            break;
        case Kind::Grid: listener->prepareReplaced(after); break;
        // A change of the words alone touches no cell: there is nothing to prepare.
        case Kind::Words: break;
        }
    }
}

void LevelDocument::land(Work& done)
{
    if (const std::exception_ptr failure = done.job->failure()) {
        // Nothing landed: the level and its history are as they were, but the stroke handed over.
        if (done.kind == Work::Kind::Paint && !done.ownStep) {
            // The stroke was moved into the work's history, so it has to come back, or what it had
            // painted before could not be undone. If the buttons came up meanwhile, it is closed
            // now.
            edits.takeStrokeFrom(done.apart);
            if (done.strokeEnded)
                endStroke();
        }
        if (done.kind == Work::Kind::Replay && done.replay->change.kind == EditHistory::LastChange::Kind::Grid)
            edits.putBack(*done.replay);
        // What they prepared is for a change that will not come.
        for (LevelListener* listener : listeners)
            listener->unprepare();
        // What an exception_ptr holds can be told apart only by throwing it again. The bad_alloc
        // handler stands first because that type is a std::exception too and the next handler
        // would take it.
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            say("Could not make the change: out of memory");
        } catch (const std::exception& error) {
            say(std::string("Could not make the change: ") + error.what());
        } catch (...) {
            say("Could not make the change");
        }
        return;
    }
    switch (done.kind) {
    case Work::Kind::Save:
        // The saved state stays as it was, so a document that was modified is still modified after
        // a failed save.
        if (!done.written) {
            sayLines(done.failureLines);
            return;
        }
        fileGuard.saved(done.fileName);
        // The state the snapshot was taken in, not the one now: cells painted while the file was
        // being written leave the document modified.
        savedState = done.state;
        say(done.savedLine);
        for (LevelListener* listener : listeners)
            listener->levelSaved();
        return;
    case Work::Kind::Paint:
        if (!done.lines.beforePaint.empty())
            say(done.lines.beforePaint);
        // A paint keeps the level's size, so only the blocks change places. The old ones end up in
        // the Work, which dispose frees beside the game.
        std::swap(grid.blocks, done.next.blocks);
        if (done.ownStep) {
            // If the state stays the same, the paint changed no cell and the history's last step
            // is an older one, which must not be told again.
            const std::uint64_t stateBefore = edits.state();
            edits.adoptStep(done.apart);
            sayIfStepsDropped();
            if (edits.state() != stateBefore)
                tellLastStep();
        } else {
            // The stroke comes back with the cells painted beside the game added to it, and is
            // closed only after that, so one undo takes back all of it.
            edits.takeStrokeFrom(done.apart);
            if (done.strokeEnded)
                endStroke();
            if (!done.changed.empty()) {
                const std::size_t width = static_cast<std::size_t>(grid.width);
                tellCells(done.changedArea, [&done, width](const LevelListener::CellVisitor& visit) {
                    for (const std::size_t cell : done.changed)
                        visit({static_cast<int>(cell % width), static_cast<int>(cell / width)});
                });
            }
        }
        if (!done.lines.line.empty())
            say(done.lines.line);
        if (done.then)
            done.then();
        return;
    case Work::Kind::Resize:
        // Blocks and sides change together, before anyone is told: which cell an index means
        // depends on the width.
        std::swap(grid.blocks, done.next.blocks);
        std::swap(grid.width, done.next.width);
        std::swap(grid.height, done.next.height);
        edits.adoptStep(done.apart);
        say(done.lines.line);
        sayIfStepsDropped();
        tellLastStep();
        return;
    case Work::Kind::Replay: {
        const std::size_t restored = edits.finishReplay(grid, *done.replay);
        // The line already holds "Undo: " or "Redo: " from the start of the replay; the count is
        // known only now.
        say(done.lines.line + std::to_string(restored) + " cells");
        tellLastStep();
        return;
    }
    }
}

void LevelDocument::dispose(std::unique_ptr<Work> done)
{
    // Waits for the freeing before this one, so that old levels do not pile up in memory.
    if (freeing)
        freeing->wait();
    // A lambda that holds a unique_ptr cannot be copied, one that holds a shared_ptr can. The
    // reset in it makes the job's thread free the Work, not the thread that later destroys the
    // job.
    std::shared_ptr<Work> left(std::move(done));
    freeing = std::make_unique<BackgroundJob>([left = std::move(left)](BackgroundJob::Progress&) mutable { left.reset(); });
}

void LevelDocument::addListener(LevelListener& listener)
{
    listeners.push_back(&listener);
}

void LevelDocument::removeListener(LevelListener& listener)
{
    // The work beside the game may be telling it what it prepares: a
    // listener leaving (going) waits for that to end.
    if (work)
        work->job->wait();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

bool LevelDocument::load(const std::string& fileName)
{
    // Work under way may be reading this level, and its change must not land on the one about to
    // be loaded.
    finishWork();
    std::string refusal;
    const bool read = grid.load(fileName, ReaderOptions(), refusal);
    fileGuard.read(fileName, refusal);
    // Done even when the file could not be read: the history and the selection are cleared either
    // way, and the caller learns of the failure from the return value.
    startHistoryAfresh();
    tellLoaded();
    return read;
}

bool LevelDocument::save(const std::string& fileName, const std::string& savedLine)
{
    if (!mayChange(false))
        return false;
    // The stroke still held goes into the file; it becomes a step of its own first.
    edits.endStroke();
    if (!fileGuard.clearForSave(fileName))
        return false;
    if (runsBeside(grid.blocks.size())) {
        auto saving = std::make_unique<Work>(Work::Kind::Save);
        // Taken on the game's thread, before any later paint, so the file gets the level as it is
        // now. Paints made meanwhile call beforeChanging for a row before they touch it.
        saving->snapshot = std::make_unique<LevelSnapshot>(grid);
        saving->fileName = fileName;
        saving->savedLine = savedLine;
        saving->state = edits.state();
        for (LevelListener* listener : listeners)
            listener->levelSaving();
        startWork(std::move(saving), [](Work& started, BackgroundJob::Progress& progress) {
            // One unit for each row written. A negative count is raised to 0, as it would become a
            // huge total once unsigned.
            progress.setTotal(static_cast<std::uint64_t>(std::max(0, started.snapshot->rows())));
            started.written = Level::saveText(started.fileName,
                [&](std::ostream& file) { started.snapshot->write(file, [&] { progress.add(1); }); },
                started.failureLines);
        });
        // Means only that the save has begun. Whether the file was written shows when the work
        // lands: by the line said, and by levelSaved on success.
        return true;
    }
    std::string failureLines;
    if (!Level::saveText(fileName, [this](std::ostream& file) { grid.write(file); }, failureLines)) {
        sayLines(failureLines);
        return false;
    }
    fileGuard.saved(fileName);
    // Nothing could be painted while this thread was writing, so the history's present state is
    // the one in the file.
    saved();
    say(savedLine);
    for (LevelListener* listener : listeners)
        listener->levelSaved();
    return true;
}

void LevelDocument::replace(Level level)
{
    finishWork();
    grid = std::move(level);
    startHistoryAfresh();
    tellLoaded();
}

void LevelDocument::startHistoryAfresh()
{
    // The byte limit is a setting of the document, not part of the level's past, so it is carried
    // over to the new history. The saved state is taken last, from that new history, which leaves
    // the document unmodified.
    const std::size_t limit = edits.byteLimit();
    edits = EditHistory();
    edits.setByteLimit(limit);
    saidStepsDropped = false;
    saidNothingOlder = false;
    saved();
}

bool LevelDocument::isModified() const
{
    // A stroke that a paint beside the game holds is still the document's.
    if (work && work->strokeChanged)
        return true;
    // A stroke still held is not yet a step, so the state alone would miss its cells.
    return edits.strokeOpenWithChanges() || edits.state() != savedState;
}

void LevelDocument::setWords(const std::string& infoLine, const std::string& tilesetName)
{
    // When the history makes no change of the words, nothing is said or told.
    if (!mayChange(false) || !edits.setWords(grid, infoLine, tilesetName))
        return;
    say(wordsLine());
    sayIfStepsDropped();
    tellLastStep();
}

std::string LevelDocument::wordsLine() const
{
    return "The level's info line is now \"" + EscapedText::of(grid.infoLine) + "\", its tileset "
        + EscapedText::of(grid.tilesetFileName);
}

void LevelDocument::sayLines(const std::string& lines)
{
    // Said whole, each line ending as it did.
    if (!lines.empty())
        say(lines.back() == '\n' ? lines.substr(0, lines.size() - 1) : lines);
}

// Applies the paint's rules to one cell, which must lie inside the level, so callers clip first.
// The result is whether the block changed.
bool LevelDocument::paintCell(Level& target, EditHistory& history, const Paint& paint, sf::Vector2i cell, Painted& painted)
{
    // One block for a brush's every cell; a larger clip's cell by its place.
    const LevelBlock& block = paint.cells.size() == sf::Vector2i(1, 1)
        ? paint.cells.at(0, 0)
        : paint.cells.at(cell.x - paint.area.origin.x, cell.y - paint.area.origin.y);
    if (paint.emptyLeavesBelow && CellClip::leavesWhatIsBelow(block))
        return false;
    // Read in place: a stroke or a fill paints thousands of cells an update.
    if (!BrushKind::covered(paint.covers, target.cellAt(cell.x, cell.y)))
        return false;
    // Counted even if the cell already holds this block, so the number reached may be larger than
    // the number changed.
    ++painted.reached;
    // A save going on keeps the row as it was before the first cell of it changes.
    if (keepsRowsOf(target))
        work->snapshot->beforeChanging(cell.y);
    // Painting what is already there changes nothing; only some kinds say so anyway.
    const bool changed = history.setBlock(target, cell.x, cell.y, block);
    painted.changed += changed ? 1 : 0;
    if (paint.says && (changed || paint.says->saysEveryUpdate)) {
        ++painted.said;
        sayPainted(paint.says->paintedLine, cell);
    }
    return changed;
}

Painted LevelDocument::paint(const Paint& paint)
{
    if (!mayChange(true))
        return {};
    Painted painted;
    const bool ownStep = paint.step == Paint::Step::OfItsOwn;
    if (!ownStep && !paint.region && paint.lifted.empty() && paint.area.size == sf::Vector2i(1, 1)) {
        // A stroke's cell, the paint made most often: no rectangle to clip, no list to keep.
        const sf::Vector2i cell = paint.area.origin;
        if (cell.x >= 0 && cell.y >= 0 && cell.x < grid.width && cell.y < grid.height
            && paintCell(grid, edits, paint, cell, painted))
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
    // A step of its own passes no list: paintInto then notes no cells and may take its shortcut
    // for fills.
    painted = paintInto(grid, edits, paint, ownStep ? nullptr : &strokeCells, strokeArea);

    if (ownStep) {
        // Closed before its state is compared, since an open stroke is not yet a step that could
        // be told.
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

// Works on the level and history it is given: the document's own when called by paint, the Work's
// when called on the job's thread. Lifted cells are emptied before the area is painted, so where
// the two overlap the painted block stays. A cell changed by both is counted twice and is listed
// twice in the changed cells.
Painted LevelDocument::paintInto(
    Level& target, EditHistory& history, const Paint& paint, std::vector<std::size_t>* changed, CellRect& area)
{
    Painted painted;
    const auto noteChanged = [&](sf::Vector2i cell) {
        if (!changed)
            return;
        changed->push_back(target.indexOf(cell.x, cell.y));
        area.include(cell);
    };
    if (!paint.lifted.empty()) {
        const CellRect lifted = paint.lifted.clippedTo(target.width, target.height);
        for (int y = lifted.origin.y; y < lifted.end().y; ++y) {
            // Once for the whole row, before its first cell is emptied.
            if (keepsRowsOf(target))
                work->snapshot->beforeChanging(y);
            for (int x = lifted.origin.x; x < lifted.end().x; ++x)
                if (history.setBlock(target, x, y, LevelBlock())) {
                    ++painted.changed;
                    noteChanged({x, y});
                }
        }
    }
    const CellRect inside = paint.area.clippedTo(target.width, target.height);
    const auto visit = [&](sf::Vector2i cell) {
        if (paintCell(target, history, paint, cell, painted))
            noteChanged(cell);
    };
    // Taken only when nothing needs the cells one by one: no list of changes, no save keeping
    // rows, no line for each cell, no empty blocks to leave out, and a single block to paint.
    if (paint.region && !changed && !keepsRowsOf(target) && !paint.says && !paint.emptyLeavesBelow
        && paint.cells.size() == sf::Vector2i(1, 1)) {
        // A fill's region, whose cells all hold one block: the rule is asked
        // of it once, and the history records every cell with its two blocks' numbers.
        const std::optional<sf::Vector2i> first = paint.region->first();
        // Only the first cell is tested against the area, so the region handed in must lie wholly
        // inside it or wholly outside.
        if (!first || !inside.contains(*first))
            return painted;
        const LevelBlock from = target.cellAt(first->x, first->y);
        if (!BrushKind::covered(paint.covers, from))
            return painted;
        painted.reached = paint.region->count();
        painted.changed = history.replaceAll(
            target, [&](const std::function<void(sf::Vector2i)>& visit) { paint.region->forEach(visit); },
            paint.region->count(), from, paint.cells.at(0, 0));
        return painted;
    }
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
    return painted;
}

void LevelDocument::edit(std::size_t cells, Paint::Step step, PaintJob make, std::function<void()> then)
{
    // A paint small enough to be made at once is let through during a save. One that needs a job
    // of its own is not, since there is room for one Work only.
    if (!mayChange(!runsBeside(cells)))
        return;
    if (!runsBeside(cells)) {
        // The same job serves both ways, with another paint function: here it changes the level
        // itself and tells the listeners as it goes, below it paints a copy that lands later.
        const EditLines lines = make(grid, [this](const Paint& paint) { return this->paint(paint); });
        if (!lines.beforePaint.empty())
            say(lines.beforePaint);
        if (!lines.line.empty())
            say(lines.line);
        if (then)
            then();
        return;
    }
    auto painting = std::make_unique<Work>(Work::Kind::Paint);
    painting->then = std::move(then);
    painting->ownStep = step == Paint::Step::OfItsOwn;
    if (painting->ownStep) {
        edits.endStroke();
    } else {
        // Asked before the stroke is handed over, because the document's history no longer holds
        // it afterwards; isModified relies on this answer until the work lands.
        painting->strokeChanged = edits.strokeOpenWithChanges();
        edits.handStrokeTo(painting->apart);
    }
    startWork(std::move(painting), [this, make = std::move(make)](Work& started, BackgroundJob::Progress& progress) {
        const std::size_t count = grid.blocks.size();
        // Copying the level and painting it count as one half each, so progress stands at a half
        // once the copy is made.
        progress.setTotal(2 * static_cast<std::uint64_t>(count));
        // The game goes on reading its own level, so the paint goes into a copy. That level stays
        // unchanged meanwhile, as mayChange refuses paints while this work is under way.
        started.next = grid;
        progress.add(count);
        started.lines = make(grid, [&](const Paint& paint) {
            // Every cell of the paint's rule; any cell of its own step is told as undo would tell it.
            return paintInto(started.next, started.apart, paint, started.ownStep ? nullptr : &started.changed,
                started.changedArea);
        });
        progress.add(count);
        if (started.ownStep)
            started.apart.endStroke();
    });
}

void LevelDocument::sayPainted(const char* words, sf::Vector2i cell)
{
    // Made in a buffer kept for it and written at once: a quick stroke
    // prints thousands of these an update. The same bytes and flush as a
    // stream's line.
    if (words != lineWords) {
        // The words are compared by address, so they must point to text that stays in place and
        // does not change. They are copied only when another text comes, and each later line just
        // writes its numbers after them.
        lineWords = words;
        lineStart = std::strlen(words);
        if (lineStart + lineNumbers <= line.size())
            std::copy(words, words + lineStart, line.begin());
    }
    // Room is kept after the words for both numbers, the comma and the line end. Words too long
    // for that go through the stream instead.
    if (lineStart + lineNumbers > line.size()) {
        voice->terminal() << words << cell.x << ',' << cell.y << std::endl;
        return;
    }
    char* const end = line.data() + line.size();
    // Written over the numbers of the line before: the cell (12, 7) adds "12,7" and a line end.
    char* at = std::to_chars(line.data() + lineStart, end, cell.x).ptr;
    *at++ = ',';
    at = std::to_chars(at, end, cell.y).ptr;
    *at++ = '\n';
    // Straight to the stream's buffer, without a sentry a call: what
    // std::endl does, a line and a flush.
    if (std::streambuf* const buffer = voice->terminal().rdbuf()) {
        buffer->sputn(line.data(), at - line.data());
        buffer->pubsync();
    }
}

void LevelDocument::endStroke()
{
    // The paint beside the game holds the stroke, so the history here has none to close yet. The
    // mark makes land close it once it has come back.
    if (work && work->kind == Work::Kind::Paint && !work->ownStep)
        work->strokeEnded = true;
    edits.endStroke();
    sayIfStepsDropped();
}

void LevelDocument::sayIfStepsDropped()
{
    // Said once for each history; startHistoryAfresh allows it again.
    if (edits.takeDroppedForBytes() == 0 || saidStepsDropped)
        return;
    saidStepsDropped = true;
    say("Undo: the oldest steps are dropped, to keep the history within " + memoryText(edits.byteLimit()));
}

void LevelDocument::newLevel(int width, int height)
{
    if (!mayChange(false))
        return;
    // Made through the history as a change of the same document, unlike replace and load, which
    // start the history afresh.
    edits.newLevel(grid, width, height);
    say("Created new level");
    sayIfStepsDropped();
    tellReplaced();
}

void LevelDocument::replaceCells(Level with, const std::string& line)
{
    // Waits for work under way instead of refusing, so the cells handed in are not lost.
    finishWork();
    edits.replaceGrid(grid, std::move(with));
    say(line);
    sayIfStepsDropped();
    tellReplaced();
}

void LevelDocument::resize(int addColumns, int addRows, bool atTopLeft)
{
    if (!mayChange(false))
        return;
    // Asked before the new sides are cast to unsigned below, where a negative one would become a
    // huge count.
    if (const auto refusal = grid.resizeRefusal(addColumns, addRows)) {
        say("Cannot resize the level: " + *refusal);
        return;
    }
    const std::size_t cells = static_cast<std::size_t>(grid.width + addColumns) * static_cast<std::size_t>(grid.height + addRows);
    // The larger of the two sizes decides: cutting 4000 x 4000 cells down to 10 x 10 still has 16
    // million old ones to deal with.
    if (!runsBeside(std::max(cells, grid.blocks.size()))) {
        if (atTopLeft)
            edits.resizeFromTopLeft(grid, addColumns, addRows);
        else
            edits.resize(grid, addColumns, addRows);
        say("Resized level to " + std::to_string(grid.width) + " x " + std::to_string(grid.height));
        sayIfStepsDropped();
        tellLastStep();
        return;
    }
    // A stroke still held becomes a step before the resize, so that undo takes back the resize
    // first.
    edits.endStroke();
    auto resizing = std::make_unique<Work>(Work::Kind::Resize);
    // Cells move only when the room is added at the top left: 2 columns and 1 row there put the
    // cell (0, 0) at (2, 1).
    resizing->shift = atTopLeft ? sf::Vector2i(addColumns, addRows) : sf::Vector2i(0, 0);
    startWork(std::move(resizing), [this, addColumns, addRows, atTopLeft](Work& started, BackgroundJob::Progress& progress) {
        progress.setTotal(2);
        started.next = grid;
        progress.add(1);
        if (atTopLeft)
            started.apart.resizeFromTopLeft(started.next, addColumns, addRows);
        else
            started.apart.resize(started.next, addColumns, addRows);
        progress.add(1);
        started.lines.line = "Resized level to " + std::to_string(started.next.width) + " x " + std::to_string(started.next.height);
    });
}

void LevelDocument::undo()
{
    replay(false);
}

void LevelDocument::redo()
{
    replay(true);
}

void LevelDocument::replay(bool redo)
{
    if (!mayChange(false))
        return;
    // The stroke held is a step of its own first, and the one taken back.
    edits.endStroke();
    sayIfStepsDropped();
    const std::optional<std::size_t> cells = edits.replayCells(redo, grid);
    if (!cells) {
        // Past the oldest step kept, with older ones gone: said once, not at every press.
        if (redo || !edits.droppedOldest() || saidNothingOlder)
            return;
        saidNothingOlder = true;
        say("Nothing more to undo: older steps were dropped (the history keeps " + std::to_string(EditHistory::maxSteps)
            + " steps, within " + memoryText(edits.byteLimit()) + ")");
        return;
    }
    // There is a step to undo, so reaching the oldest one again later may be said again.
    if (!redo)
        saidNothingOlder = false;
    const char* const what = redo ? "Redo: " : "Undo: ";
    if (!runsBeside(*cells)) {
        if (const auto restored = redo ? edits.redo(grid) : edits.undo(grid)) {
            // Read after the replay, when the last change is the step just taken. A change of the
            // words has no cells to count, so its line gives the words instead.
            const bool words = edits.lastChange().kind == EditHistory::LastChange::Kind::Words;
            say(what + (words ? wordsLine() : std::to_string(*restored) + " cells"));
            tellLastStep();
        }
        return;
    }
    auto replaying = std::make_unique<Work>(Work::Kind::Replay);
    // A large replay goes in three parts: begun here, made by makeApart on the job's thread, and
    // put into the level by finishReplay as it lands.
    replaying->replay = edits.beginReplay(redo);
    replaying->lines.line = what;
    startWork(std::move(replaying), [this](Work& replayed, BackgroundJob::Progress& progress) {
        progress.setTotal(1);
        edits.makeApart(grid, *replayed.replay);
        progress.add(1);
    });
}

void LevelDocument::select(const CellRect& cells)
{
    // Cells past an edge are cut off, and a rectangle wholly outside clears the selection. In a
    // level of 10 x 10, 4 x 4 cells from (8, 8) become 2 x 2.
    const CellRect inside = cells.clippedTo(grid.width, grid.height);
    setSelection(inside.empty() ? std::nullopt : std::optional<CellRect>(inside));
}

void LevelDocument::clearSelection()
{
    setSelection(std::nullopt);
}

void LevelDocument::setSelection(const std::optional<CellRect>& cells)
{
    // Selecting the same cells again tells nobody, so listeners hear only of real changes.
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

// The visitor may refer to lists and locals of the caller, so a listener has to go through the
// cells during the call and must not keep it for later.
void LevelDocument::tellCells(const CellRect& bounds, const LevelListener::ChangedCells& cells)
{
    ++changes;
    for (LevelListener* listener : listeners)
        listener->cellsChanged(bounds, cells);
}

// Picks the listener call that fits the history's last change, whether that step was just made,
// undone or redone.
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
        // The selection moves with its cells, after the listeners know the new size: a shift of
        // (2, 1) takes its corner from (3, 3) to (5, 4). What no longer fits in the level is cut
        // off by select.
        if (selected)
            select(CellRect{selected->origin + change.shift, selected->size});
        return;
    case EditHistory::LastChange::Kind::Words:
        ++changes;
        for (LevelListener* listener : listeners)
            listener->wordsChanged();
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
    // Comes after the listeners know the new level, since the cells selected belonged to the one
    // before.
    clearSelection();
}

void LevelDocument::tellReplaced()
{
    ++changes;
    for (LevelListener* listener : listeners)
        listener->levelReplaced(sizeOf(grid));
    clearSelection();
}
