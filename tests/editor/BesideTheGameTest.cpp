// Changes made beside the game: the same input gives the same level, the
// same lines, the same steps and the same tellings (the run's marks and
// things among them) whether the document makes a change at once or on its
// job's thread; a change asked while one runs is refused with one line; a
// save writes the level as it was when it was asked, whatever is painted
// while it is written.

#include "editor/LevelDocument.h"

#include "editor/ListenerRecorder.h"
#include "editor/SessionDriver.h"
#include "run/LevelDigest.h"
#include "run/LevelMarks.h"
#include "run/LevelRun.h"
#include "scratch/TempDir.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// The bytes a save of the level writes.
std::string textOf(const Level& level)
{
    std::ostringstream text;
    level.write(text);
    return text.str();
}

sf::Event::KeyEvent key(sf::Keyboard::Key code, bool control = false, bool shift = false)
{
    sf::Event::KeyEvent event{};
    event.code = code;
    event.control = control;
    event.shift = shift;
    return event;
}

// A session whose document makes every change of `besideFrom` cells or more
// beside the game, landing each at the end of the input that asked for it.
struct Editing : SessionDriver {
    explicit Editing(std::size_t besideFrom)
    {
        document.setBeside({besideFrom, false});
        document.addListener(recorder);
        document.addListener(marks);
        // As the game tells its run: its marks and its things through one listener.
        document.addListener(run.listener());
    }
    ~Editing()
    {
        document.removeListener(run.listener());
        document.removeListener(marks);
    }

    // What the input printed, the change it asked for landed.
    std::string land()
    {
        document.finishWork();
        return printed();
    }
    std::string press(const sf::Event::KeyEvent& pressed)
    {
        session.handleKey(pressed);
        return land();
    }
    std::string update()
    {
        session.update(mouse);
        return land();
    }
    // A press at the first cell, an update at each (each landing), and the release.
    std::string drag(const std::vector<sf::Vector2i>& path, bool shift = false)
    {
        mouse.shiftHeld = shift;
        mouse.at = path.front();
        pressButton(sf::Mouse::Left);
        std::string lines;
        for (const sf::Vector2i& cell : path) {
            mouse.at = cell;
            lines += update();
        }
        release(sf::Mouse::Left);
        lines += update();
        mouse.shiftHeld = false;
        return lines;
    }

    Recorder recorder;
    std::ostringstream runLines;
    LevelRun run{level, runLines};
    LevelMarks marks{level};
};

// What the run knows of the level's things, in the order it keeps them.
std::string thingsOf(const LevelThings& things)
{
    std::ostringstream seen;
    seen << things.gems() << " gems, " << things.gemsTaken() << " taken;";
    for (int walker = 0; walker < things.walkers(); ++walker)
        seen << " walker at " << things.walkerPosition(walker).x << ',' << things.walkerPosition(walker).y;
    seen << ';';
    for (const LevelThings::CellPicture& picture : things.changedPictures())
        seen << ' ' << picture.cell.x << ',' << picture.cell.y << '=' << picture.picture.x << ',' << picture.picture.y;
    return seen.str();
}

// One input of a script, given to both sessions; what it printed.
using Input = std::function<std::string(Editing&)>;

Input pressing(sf::Event::KeyEvent pressed)
{
    return [pressed](Editing& editing) { return editing.press(pressed); };
}

Input dragging(std::vector<sf::Vector2i> path, bool shift = false)
{
    return [path, shift](Editing& editing) { return editing.drag(path, shift); };
}

Input selecting(CellRect cells)
{
    return [cells](Editing& editing) {
        editing.document.select(cells);
        return editing.land();
    };
}

Input pasting()
{
    return [](Editing& editing) {
        std::string lines = editing.press(key(sf::Keyboard::V, true));
        while (editing.session.pasting()) {
            lines += editing.update();
            std::this_thread::yield();
        }
        return lines;
    };
}

struct Script {
    const char* name;
    std::vector<Input> inputs;
};

void PrintTo(const Script& script, std::ostream* out)
{
    *out << script.name;
}

const Rows island = {
    "....gg..",
    "..gggg.p",
    "c.gddg.p",
    "..gggg..",
    "........",
};

const std::vector<Script> scripts = {
    {"a fill, over the empty cells round the island", {pressing(key(sf::Keyboard::G)), dragging({{0, 0}})}},
    {"a fill of the island's grass with the eraser",
        {pressing(key(sf::Keyboard::G)), pressing(key(sf::Keyboard::Num4)), dragging({{2, 1}})}},
    {"a rectangle painted, then one erased over it",
        {dragging({{1, 0}, {3, 2}, {6, 3}}, true), pressing(key(sf::Keyboard::Num4)), dragging({{0, 4}, {4, 1}}, true)}},
    {"a selection deleted, then another cut and its cells pasted",
        {selecting({{1, 1}, {3, 3}}), pressing(key(sf::Keyboard::Delete)), selecting({{4, 0}, {4, 5}}),
            pressing(key(sf::Keyboard::X, true)), pasting(), dragging({{1, 1}})}},
    {"a selection moved, part of it past the right edge",
        {pressing(key(sf::Keyboard::E)), dragging({{2, 1}, {5, 3}}), dragging({{3, 2}, {5, 2}, {7, 1}})}},
    {"a copy put down as a stamp three times in one drag, into one stroke",
        {selecting({{2, 1}, {2, 2}}), pressing(key(sf::Keyboard::C, true)), pasting(),
            dragging({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}})}},
    {"columns and rows added and removed at every edge",
        {pressing(key(sf::Keyboard::Tab)), pressing(key(sf::Keyboard::Right, true)),
            pressing(key(sf::Keyboard::Down, true)), pressing(key(sf::Keyboard::Left, true, true)),
            pressing(key(sf::Keyboard::Up, true, true)), pressing(key(sf::Keyboard::Left, true)),
            pressing(key(sf::Keyboard::Right, true, true)), pressing(key(sf::Keyboard::Down, true, true))}},
    {"a new level, after a stroke held open", {dragging({{0, 0}, {1, 0}}), pressing(key(sf::Keyboard::N, true))}},
    {"walkers filled round the island, a gem rectangle over them, some erased",
        {pressing(key(sf::Keyboard::Num0)), pressing(key(sf::Keyboard::G)), dragging({{0, 0}}),
            pressing(key(sf::Keyboard::Num8)), dragging({{0, 0}, {5, 4}}, true), pressing(key(sf::Keyboard::Num4)),
            dragging({{3, 0}, {7, 5}}, true)}},
    {"walkers and gems moved, cut and resized away",
        {pressing(key(sf::Keyboard::Num0)), dragging({{0, 0}, {0, 5}}), pressing(key(sf::Keyboard::Num8)),
            dragging({{1, 0}, {1, 5}}), pressing(key(sf::Keyboard::E)), dragging({{0, 1}, {1, 3}}),
            dragging({{0, 2}, {4, 2}}), selecting({{3, 0}, {3, 6}}), pressing(key(sf::Keyboard::X, true)),
            pressing(key(sf::Keyboard::Tab)), pressing(key(sf::Keyboard::Left, true)),
            pressing(key(sf::Keyboard::Up, true, true))}},
};

class BesideTheGameTest : public ::testing::TestWithParam<Script> {};

// Everything the two sessions show of themselves after an input.
void expectAlike(Editing& atOnce, Editing& beside, const std::string& atOnceLines, const std::string& besideLines,
    const std::string& after)
{
    SCOPED_TRACE(after);
    EXPECT_EQ(besideLines, atOnceLines);
    EXPECT_EQ(beside.rows(), atOnce.rows());
    EXPECT_TRUE(textOf(beside.level) == textOf(atOnce.level));
    EXPECT_EQ(beside.recorder.take(), atOnce.recorder.take());
    EXPECT_EQ(beside.document.isModified(), atOnce.document.isModified());
    EXPECT_EQ(beside.document.history().undoableSteps(), atOnce.document.history().undoableSteps());
    EXPECT_EQ(beside.marks.digest(), LevelDigest::of(beside.level));
    EXPECT_EQ(beside.marks.firstStart(), atOnce.marks.firstStart());
    EXPECT_EQ(beside.run.places().firstStart(), atOnce.run.places().firstStart());
    EXPECT_EQ(thingsOf(beside.run.things()), thingsOf(atOnce.run.things()));
}

// The script given to a session that makes its changes at once and to one
// that makes them beside the game, each with a history of `historyBytes`.
void expectScriptAlike(const Script& script, std::optional<std::size_t> historyBytes)
{
    SCOPED_TRACE(script.name);
    Editing atOnce(LevelDocument::defaultBesideTheGame);
    Editing beside(1);
    for (Editing* editing : {&atOnce, &beside}) {
        if (historyBytes)
            editing->document.limitHistory(*historyBytes);
        editing->start(island);
        // The brush paints start cells, which the run's marks find.
        editing->session.brush.kind = BrushKind::Id::Start;
        editing->recorder.take();
    }
    int input = 0;
    for (const Input& give : script.inputs) {
        const std::string atOnceLines = give(atOnce);
        const std::string besideLines = give(beside);
        expectAlike(atOnce, beside, atOnceLines, besideLines, "input " + std::to_string(++input));
    }
    // Every step taken back and made again, one at a time.
    while (atOnce.document.history().undoableSteps() > 0) {
        const std::string atOnceLines = atOnce.press(key(sf::Keyboard::Z, true));
        expectAlike(atOnce, beside, atOnceLines, beside.press(key(sf::Keyboard::Z, true)), "an undo");
    }
    for (int redo = 0; redo < 20; ++redo) {
        const std::string atOnceLines = atOnce.press(key(sf::Keyboard::Z, true, true));
        expectAlike(atOnce, beside, atOnceLines, beside.press(key(sf::Keyboard::Z, true, true)), "a redo");
    }
}

TEST_P(BesideTheGameTest, GivesTheLinesStepsAndTellingsOfTheSameChangesMadeAtOnce)
{
    expectScriptAlike(GetParam(), std::nullopt);
}

TEST_P(BesideTheGameTest, DropsTheSameOldestStepsOfAHistoryBoundInBytesAndSaysSoAlike)
{
    // A step or two of these levels: most steps drop the oldest.
    expectScriptAlike(GetParam(), 1024);
}

INSTANTIATE_TEST_SUITE_P(Scripts, BesideTheGameTest, ::testing::ValuesIn(scripts));

// A level larger than anything a test waits for.
Level largeLevel()
{
    Level level;
    level.newLevel(1000, 1000);
    level.tilesetFileName = "tiles.png";
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; x += 7)
            level.setBlock(x, y, letters::grass);
    return level;
}

TEST(BesideTheGame, AChangeAskedWhileOneRunsIsRefusedWithOneLineAndTheLevelWaitsForTheFirst)
{
    Editing editing(1000);
    editing.document.replace(largeLevel());
    const std::string before = textOf(editing.level);
    editing.document.select({{0, 0}, {1000, 1000}});
    editing.printed();
    editing.session.handleKey(key(sf::Keyboard::Delete));
    // Nothing is said, and nothing changes, until it lands.
    EXPECT_EQ(editing.printed(), "");
    EXPECT_TRUE(editing.document.progress().has_value());
    editing.session.handleKey(key(sf::Keyboard::Z, true));
    editing.session.handleKey(key(sf::Keyboard::Delete));
    editing.document.resize(1, 0, false);
    editing.document.save(TempDir().file("Refused.txt"), "Saved");
    EXPECT_EQ(editing.printed(), "The level is busy with the last change: this one is not made\n");
    EXPECT_TRUE(textOf(editing.level) == before);

    editing.document.finishWork();
    EXPECT_EQ(editing.printed(), "Erased 1000 x 1000 cells\n");
    EXPECT_FALSE(editing.document.progress().has_value());
    EXPECT_EQ(editing.level.getBlock(0, 0).name, "Empty");
    EXPECT_EQ(editing.document.history().undoableSteps(), 1u);
    // Once it has landed, the next change is made.
    EXPECT_EQ(editing.press(key(sf::Keyboard::Z, true)), "Undo: 143000 cells\n");
    EXPECT_TRUE(textOf(editing.level) == before);
}

TEST(BesideTheGame, ASaveWritesTheLevelAsItWasAskedWhilePaintsGoOnAndBelongToTheNextSave)
{
    const TempDir folder;
    const std::string file = folder.file("Large.txt");
    Editing editing(1000);
    editing.document.replace(largeLevel());
    const std::string asked = textOf(editing.level);
    ASSERT_TRUE(editing.document.save(file, "Saved level to Large.txt"));
    EXPECT_EQ(editing.printed(), "");
    // Painted at once, while the rows are written: the last row first, so
    // that the save has not reached it, then the first, which it has.
    for (const sf::Vector2i cell : {sf::Vector2i(3, 999), sf::Vector2i(3, 0)}) {
        editing.mouse.at = cell;
        editing.pressButton(sf::Mouse::Left);
        editing.session.update(editing.mouse);
        editing.release(sf::Mouse::Left);
        editing.session.update(editing.mouse);
    }
    EXPECT_TRUE(editing.document.isModified());
    editing.document.finishWork();
    EXPECT_EQ(editing.printed(), "Platform added at: 3,999\nPlatform added at: 3,0\nSaved level to Large.txt\n");
    EXPECT_EQ(editing.recorder.take().back(), "saved");
    EXPECT_TRUE(readFile(file) == asked);
    // Saved at the state it was asked in: the strokes after it are unsaved.
    EXPECT_TRUE(editing.document.isModified());
    editing.press(key(sf::Keyboard::Z, true));
    editing.press(key(sf::Keyboard::Z, true));
    EXPECT_FALSE(editing.document.isModified());
}

} // namespace
