#include "recovery/RecoveryKeeper.h"

#include "editor/EditorTools.h"
#include "recovery/RecoveryJournal.h"
#include "support/Painting.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const LevelBlock stone("Stone", 3, 0, true, false);
const LevelBlock plank("Platform", 0, 3, false, true);

::testing::AssertionResult sameGrid(const Level& actual, const Level& expected)
{
    // Sizes come first, so the loops below ask both levels only for cells they have.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (!sameBlock(actual.getBlock(x, y), expected.getBlock(x, y)))
                return ::testing::AssertionFailure() << "cell " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}

// A level file read into a document, its edits kept by a keeper that is
// flushed by hand, and the recovery read back.
class RecoveryKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Level level;
        level.newLevel(8, 6);
        level.infoLine = "Kept";
        level.tilesetFileName = "tiles.png";
        // Row 5 is all stone and (3,2) a plank, so later strokes there replace blocks that came
        // from the file, not only empty cells.
        for (int x = 0; x < 8; ++x)
            level.setBlock(x, 5, stone);
        level.setBlock(3, 2, plank);
        std::ostringstream text;
        level.write(text);
        writeFile(levelFile, text.str());
        document.load(levelFile);
    }

    void startKeeping(bool continuing = false) { keeper.emplace(place, document, continuing); }
    void checkEveryKindOfEdit();

    // What the kept files give now.
    std::optional<RecoveryJournal::Replayed> recovered()
    {
        // The flush puts pending edits into the files before they are read. It needs a keeper:
        // startKeeping must have run.
        keeper->flush();
        return RecoveryJournal::replay(place.base(), place.journal());
    }

    // Whether the kept files give the level as the document has it, its
    // info line and tileset too, every change read.
    ::testing::AssertionResult keptAsTheDocument()
    {
        const auto kept = recovered();
        if (!kept || !kept->complete)
            return ::testing::AssertionFailure() << "the kept files are not read whole";
        if (kept->level.infoLine != document.level().infoLine
            || kept->level.tilesetFileName != document.level().tilesetFileName)
            return ::testing::AssertionFailure() << "kept \"" << kept->level.infoLine << "\" on "
                                                 << kept->level.tilesetFileName;
        return sameGrid(kept->level, document.level());
    }

    std::ostringstream out;
    TempDir folder;
    const std::string levelFile = folder.file("level.txt");
    const RecoveryPlace place = RecoveryPlace::of(levelFile, folder.file("state"));
    Level edited;
    LevelDocument document{edited, out};
    EditorTools tools;
    Brush brush;
    std::optional<RecoveryKeeper> keeper;
};

// Every kind of edit, each checked against what the kept files give.
void RecoveryKeeperTest::checkEveryKindOfEdit()
{
    startKeeping();
    const auto stroke = [&](std::vector<sf::Vector2i> cells, bool left = true, bool shift = false) {
        for (const sf::Vector2i& cell : cells)
            tools.update(document, brush, cell, left, !left, shift);
        tools.release(document, brush);
    };
    struct Step {
        const char* what;
        std::function<void()> edit;
    };
    const std::vector<Step> steps = {
        {"a stroke, one held update", [&] { stroke({{1, 1}}); }},
        {"a stroke across a row", [&] { stroke({{0, 0}, {7, 0}}); }},
        {"the right button's clearing", [&] { stroke({{0, 5}, {4, 5}}, false); }},
        {"a rectangle", [&] { stroke({{1, 2}, {5, 4}}, true, true); }},
        {"a fill", [&] {
             tools.setLeftTool(EditorTools::LeftTool::Fill);
             brush.kind = Brush::Kind::Decoration;
             brush.tileX = 1;
             stroke({{6, 3}});
             tools.setLeftTool(EditorTools::LeftTool::Brush);
             brush = Brush();
         }},
        {"an undo", [&] { document.undo(); }},
        {"a redo", [&] { document.redo(); }},
        {"a column added at the right", [&] { document.resize(1, 0, false); }},
        {"a row removed at the bottom", [&] { document.resize(0, -1, false); }},
        {"its undo brings the row back", [&] { document.undo(); }},
        {"a column added at the left", [&] { document.resize(1, 0, true); }},
        {"the top row removed", [&] { document.resize(0, -1, true); }},
        {"its undo", [&] { document.undo(); }},
        {"a new level", [&] { document.newLevel(20, 15); }},
        {"a stroke on it", [&] { stroke({{19, 14}, {10, 4}}); }},
        {"undone twice, back to the old grid", [&] {
             document.undo();
             document.undo();
         }},
        {"redone", [&] { document.redo(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        const auto kept = recovered();
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->complete);
        EXPECT_TRUE(sameGrid(kept->level, document.level()));
    }
}

// The level's properties are kept as its cells are, whatever the words
// hold (a line's own keywords, an empty info line), through undo and redo.
TEST_F(RecoveryKeeperTest, TheKeptFilesGiveTheLevelsInfoLineAndTilesetAfterEachChange)
{
    startKeeping();
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"both set", [&] { document.setWords("A cave, far down", "caves/rock tiles.png"); }},
        {"words that read as a journal's", [&] { document.setWords("cells 1 1 1 Stone,3,0,t,f", "tileset x"); }},
        {"an empty info line", [&] { document.setWords("", "tiles.png"); }},
        {"a resize between them", [&] { document.resize(1, 0, false); }},
        {"undone", [&] {
             document.undo();
             document.undo();
         }},
        {"redone", [&] { document.redo(); }},
    };
    for (const auto& [what, edit] : steps) {
        SCOPED_TRACE(what);
        edit();
        EXPECT_TRUE(keptAsTheDocument());
    }
}

TEST_F(RecoveryKeeperTest, TheKeptFilesGiveTheLevelAfterEveryKindOfEdit)
{
    checkEveryKindOfEdit();
}

TEST_F(RecoveryKeeperTest, TheKeptFilesGiveTheLevelAfterEveryKindOfEditMadeBesideTheGame)
{
    // Each change of more than a cell: its words are put together on the job's thread.
    document.setBeside({2, true});
    checkEveryKindOfEdit();
}

TEST_F(RecoveryKeeperTest, EditsMadeWhileASaveIsWrittenBesideTheGameAreKeptOnTheLevelSaved)
{
    document.setBeside({2, false});
    startKeeping();
    paintCell(document, brush, {2, 2});
    document.endStroke();
    ASSERT_TRUE(document.save(levelFile, "saved"));
    paintCell(document, brush, {6, 2});
    document.endStroke();
    document.finishWork();
    Level saved;
    ASSERT_TRUE(saved.load(levelFile));
    EXPECT_TRUE(sameBlock(saved.getBlock(2, 2), brush.block()));
    EXPECT_FALSE(sameBlock(saved.getBlock(6, 2), brush.block()));
    // The edit the file does not hold is kept, on the file as saved.
    const auto kept = recovered();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(sameGrid(kept->level, document.level()));
    EXPECT_EQ(keeper->finish(), place.journal());
}

TEST_F(RecoveryKeeperTest, ARunWithoutEditsWritesNothingAndASaveRemovesWhatWasKept)
{
    startKeeping();
    keeper->flush();
    EXPECT_FALSE(fs::exists(folder.file("state")));
    EXPECT_EQ(keeper->finish(), std::nullopt);
    EXPECT_FALSE(fs::exists(folder.file("state")));

    startKeeping();
    paintCell(document, brush, {2, 2});
    document.endStroke();
    keeper->flush();
    EXPECT_EQ(place.state(), RecoveryPlace::State::Fresh);
    document.save(levelFile, "saved");
    keeper->flush();
    EXPECT_EQ(place.state(), RecoveryPlace::State::None);
    EXPECT_FALSE(fs::exists(place.base()));
    // Edits after the save start from the saved level.
    paintCell(document, brush, {6, 2});
    EXPECT_EQ(keeper->finish(), place.journal());
    Level saved;
    ASSERT_TRUE(saved.load(levelFile));
    saved.setBlock(6, 2, brush.block());
    EXPECT_TRUE(sameGrid(RecoveryJournal::replay(place.base(), place.journal())->level, saved));
}

TEST_F(RecoveryKeeperTest, ARunThatEndsWithTheLevelAsReadLeavesNothing)
{
    startKeeping();
    paintCell(document, brush, {2, 2});
    document.endStroke();
    keeper->flush();
    ASSERT_EQ(place.state(), RecoveryPlace::State::Fresh);
    document.undo();
    EXPECT_EQ(keeper->finish(), std::nullopt);
    EXPECT_EQ(place.state(), RecoveryPlace::State::None);
}

TEST_F(RecoveryKeeperTest, ALevelFileChangedOrGoneSinceItWasReadIsNoBase)
{
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "changed");
        startKeeping();
        // Someone else writes the file (or takes it away) before the first edit.
        if (gone)
            fs::remove(levelFile);
        else
            writeFile(levelFile, "2,1\nOther\ntiles.png\nEmpty,0,0,f,f:Empty,0,0,f,f:\n");
        paintCell(document, brush, {gone ? 5 : 4, 4});
        const auto kept = recovered();
        ASSERT_TRUE(kept);
        EXPECT_TRUE(sameGrid(kept->level, document.level()));
        keeper.reset();
        place.remove();
    }
}

TEST_F(RecoveryKeeperTest, ARecoveredRunGoesOnWithTheJournalItWasRecoveredFrom)
{
    startKeeping();
    paintCell(document, brush, {1, 1});
    document.endStroke();
    ASSERT_TRUE(keeper->finish());
    keeper.reset();

    // The next run reads the level, puts the recovered cells in place and keeps on.
    Level nextLevel;
    LevelDocument next{nextLevel, out};
    next.load(levelFile);
    next.replaceCells(RecoveryJournal::replay(place.base(), place.journal())->level, "recovered");
    RecoveryKeeper going(place, next, true);
    paintCell(next, brush, {2, 1});
    going.flush();
    const auto kept = RecoveryJournal::replay(place.base(), place.journal());
    EXPECT_TRUE(sameGrid(kept->level, next.level()));
    EXPECT_EQ(kept->level.getBlock(1, 1).name, "Block");
    // Undoing the recovery itself is an edit too.
    next.undo();
    going.flush();
    EXPECT_TRUE(sameGrid(RecoveryJournal::replay(place.base(), place.journal())->level, next.level()));
}

TEST_F(RecoveryKeeperTest, AJournalCutShortReadsToItsLastWholeLine)
{
    startKeeping();
    paintCell(document, brush, {1, 1});
    paintCell(document, brush, {2, 1});
    ASSERT_TRUE(keeper->finish());
    keeper.reset();
    const std::string whole = readFile(place.journal());
    Level first = RecoveryJournal::replay(place.base(), place.journal())->level;
    struct Case {
        const char* what;
        std::string journal;
        bool readable;
        bool complete;
        int painted;
    };
    const std::vector<Case> cases = {
        {"whole", whole, true, true, 2},
        {"the last line cut", whole.substr(0, whole.size() - 4), true, true, 1},
        {"a line that is not a change", whole + "paint 3 1\n", true, false, 2},
        {"a cell outside the grid", whole + "cells 9 0 1 Block,4,4,t,f\n", true, false, 2},
        {"a run past the row's end", whole + "cells 0 6 3 Block,4,4,t,f\n", true, false, 2},
        {"a block that is no block", whole + "cells 0 0 1 Block,x,4,t,f\n", true, false, 2},
        {"a resize at no edge", whole + "size 9 6 0 1\n", true, false, 2},
        {"a resize to no cell", whole + "size 0 6 0 0\n", true, false, 2},
        {"a resize to a size no level has", whole + "size -2147483648 6 0 0\n", true, false, 2},
        {"no journal's first line", "quillhop 2\n", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(place.journal(), c.journal);
        const auto replayed = RecoveryJournal::replay(place.base(), place.journal());
        ASSERT_EQ(replayed.has_value(), c.readable);
        if (!replayed)
            continue;
        EXPECT_EQ(replayed->complete, c.complete);
        EXPECT_EQ(replayed->level.getBlock(1, 1).name, "Block");
        EXPECT_EQ(replayed->level.getBlock(2, 1).name, c.painted == 2 ? "Block" : "Empty");
    }
    fs::remove(place.base());
    writeFile(place.journal(), whole);
    EXPECT_FALSE(RecoveryJournal::replay(place.base(), place.journal()));
}

// A link in the journal's place (to a file of the system's, say) is never
// written through: the edits are said not to be kept, once, and the end
// says so again rather than that they are kept.
TEST_F(RecoveryKeeperTest, AJournalThatIsALinkIsNotWrittenThroughAndTheFailureIsSaid)
{
    fs::create_directories(folder.file("state"));
    writeFile(folder.file("outside"), "root:x:0:0\n");
    fs::create_symlink(folder.file("outside"), place.journal());
    startKeeping();
    paintCell(document, brush, {1, 1});
    keeper->flush();

    EXPECT_EQ(keeper->takeFailure(), "'" + place.journal() + "' is a symbolic link");
    EXPECT_EQ(keeper->takeFailure(), std::nullopt) << "said once";
    paintCell(document, brush, {2, 1});
    keeper->flush();
    EXPECT_EQ(keeper->takeFailure(), std::nullopt) << "the same failure again is not news";
    EXPECT_EQ(keeper->finish(), std::nullopt);
    EXPECT_EQ(keeper->failure(), "'" + place.journal() + "' is a symbolic link");
    EXPECT_EQ(readFile(folder.file("outside")), "root:x:0:0\n");
    EXPECT_TRUE(fs::is_symlink(place.journal())) << "the link is left where it is";
}

// A state folder that cannot be made: the edits are said not to be kept,
// and tried again; once the folder can be made, every edit is there.
TEST_F(RecoveryKeeperTest, AFailedWriteIsTriedAgainWithNothingLeftOut)
{
    writeFile(folder.file("state"), "a file where the folder goes");
    keeper.emplace(place, document, false, std::chrono::milliseconds(10));
    paintCell(document, brush, {1, 1});
    keeper->flush();
    EXPECT_EQ(keeper->takeFailure(), "the folder '" + folder.file("state") + "' is no folder");
    paintCell(document, brush, {2, 1});
    document.endStroke();
    document.resize(1, 0, true);
    keeper->flush();
    EXPECT_NE(keeper->failure(), "");

    fs::remove(folder.file("state"));
    keeper->flush();
    EXPECT_EQ(keeper->failure(), "");
    EXPECT_EQ(keeper->takeFailure(), std::nullopt);
    const auto kept = recovered();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->complete);
    EXPECT_TRUE(sameGrid(kept->level, document.level()));
    EXPECT_EQ(keeper->finish(), place.journal());
}

// Two games on one level: the second keeps its edits beside the first's and
// says where; each place gives its own game's level, and a save in one
// takes away only its own.
TEST_F(RecoveryKeeperTest, TwoGamesOnOneLevelKeepTheirOwnEditsAndASaveInOneLeavesTheOthers)
{
    std::ostringstream otherOut;
    Level otherLevel;
    LevelDocument other{otherLevel, otherOut};
    other.load(levelFile);
    startKeeping();
    RecoveryKeeper second(place, other, false);

    paintCell(document, brush, {1, 1});
    keeper->flush();
    paintCell(other, brush, {6, 1});
    second.flush();

    EXPECT_EQ(keeper->takeNotice(), std::nullopt);
    const RecoveryPlace beside = place.numbered(2);
    EXPECT_EQ(second.takeNotice(), "Another game keeps the unsaved edits in '" + place.journal()
            + "': this one keeps its own in '" + beside.journal() + "'");
    EXPECT_EQ(second.keptIn().journal(), beside.journal());
    EXPECT_TRUE(place.heldByAnotherGame());
    EXPECT_TRUE(beside.heldByAnotherGame());
    const auto first = RecoveryJournal::replay(place.base(), place.journal());
    const auto kept = RecoveryJournal::replay(beside.base(), beside.journal());
    ASSERT_TRUE(first && kept);
    EXPECT_TRUE(sameGrid(first->level, document.level()));
    EXPECT_TRUE(sameGrid(kept->level, other.level()));

    document.save(levelFile, "saved");
    keeper->flush();
    EXPECT_EQ(place.state(), RecoveryPlace::State::None);
    EXPECT_NE(beside.state(), RecoveryPlace::State::None);
    EXPECT_EQ(second.finish(), beside.journal());
    EXPECT_EQ(place.keptPlaces().size(), 1u);
}

// The journal of a long session is compacted whenever its changes outgrow
// the level: what the two files give is the level all the same, and they
// hold about the level twice at most, not every change ever made.
TEST_F(RecoveryKeeperTest, AJournalThatOutgrowsItsLevelIsCompactedIntoANewBase)
{
    startKeeping();
    Brush other;
    other.tileX = 2;
    std::uint64_t mostKept = 0;
    for (int round = 0; round < 40; ++round) {
        // Thousands of small changes that end where they began, but for one cell.
        for (int i = 0; i < 200; ++i) {
            paintCell(document, (i / 8 + round) % 2 == 0 ? brush : other, {i % 8, (i / 8) % 5});
            document.endStroke();
        }
        keeper->flush();
        mostKept = std::max<std::uint64_t>(mostKept, fs::file_size(place.base()) + fs::file_size(place.journal()));
    }
    const auto kept = recovered();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->complete);
    EXPECT_TRUE(sameGrid(kept->level, document.level()));
    const std::uint64_t levelBytes = fs::file_size(levelFile);
    // 8,000 changes of some 25 bytes each, where the level is a few hundred bytes.
    EXPECT_LT(mostKept, 2 * levelBytes + RecoveryKeeper::smallestCompaction + 8 * 1024);
    EXPECT_NE(readFile(place.base()), readFile(levelFile)) << "the base is the level as compacted";
}

// A process with no room for another thread's stack: the edits cannot be
// kept, which is said at the first of them, and the end says so again.
TEST_F(RecoveryKeeperTest, WhenItsThreadCannotStartTheEditsAreSaidNotToBeKept)
{
    if (!addressSpaceCanBeLimited)
        GTEST_SKIP() << "AddressSanitizer cannot run under a limit of the address space";
    // In a process of its own from the start: one that has made threads
    // before keeps their stacks for the next ones, needing no more room.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            startKeeping();
            limitAddressSpaceTo(std::size_t{1} << 20);
            paintCell(document, brush, {1, 1});
            const std::optional<std::string> told = keeper->takeFailure();
            const bool said = told && told->rfind("no thread could be started to write them", 0) == 0;
            const bool notKept = !keeper->finish() && keeper->failure() == told.value_or("");
            std::_Exit(said && notKept && !fs::exists(folder.file("state")) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
