/*
 * Checks how a level file's path leads to the two recovery files kept for it, a journal and a
 * base, and what those files then tell: whether the kept edits are newer than the level, when they
 * were kept, and which numbered places of one level hold something. The fixture makes a temporary
 * levels folder the current one, so a relative level name such as "cave.txt" is looked up there.
 * Ages are set through file times, so no test has to wait.
 */
#include "recovery/RecoveryPlace.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RecoveryPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the change, since the current folder belongs to the whole process; TearDown
        // restores it while the temporary folder's object still exists.
        previous = fs::current_path();
        fs::create_directories(folder.file("levels/forest"));
        fs::create_directories(folder.file("other"));
        fs::current_path(folder.file("levels"));
    }
    void TearDown() override { fs::current_path(previous); }

    std::string state() const { return folder.file("state"); }

    TempDir folder;
    fs::path previous;
};

TEST_F(RecoveryPlaceTest, EachLevelFileHasAPlaceOfItsOwnByItsFullPath)
{
    // The file must exist for the link to lead to it; the link's other name shows that the target
    // counts, not the name.
    writeFile(folder.file("levels/cave.txt"), "1,1\n\n\nEmpty,0,0,f,f:\n");
    fs::create_symlink(folder.file("levels/cave.txt"), folder.file("other/linked.txt"));
    const RecoveryPlace cave = RecoveryPlace::of("cave.txt", state());
    struct Case {
        const char* what;
        std::string level;
        bool same;
    };
    // The paths expected to differ name files that do not exist, so a place must be found without
    // its level file.
    const std::vector<Case> cases = {
        {"the same file by another relative path", "forest/../cave.txt", true},
        {"the same file by its full path", folder.file("levels/cave.txt"), true},
        {"the same file through a link", folder.file("other/linked.txt"), true},
        {"a file of the same name in another folder", folder.file("other/cave.txt"), false},
        {"a file of the same name further down", "forest/cave.txt", false},
        {"a level that is not there yet", "new.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecoveryPlace place = RecoveryPlace::of(c.level, state());
        EXPECT_EQ(place.journal() == cave.journal(), c.same) << place.journal();
        EXPECT_EQ(place.base() == cave.base(), c.same);
    }
    // In the state folder, named after the level file so a person can tell them apart.
    EXPECT_EQ(fs::path(cave.journal()).parent_path(), fs::path(state()));
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(fs::path(cave.journal()).filename().string().rfind("cave.txt-", 0), 0u);
    // The expected path is resolved too, since the temporary folder may itself lie behind a link.
    EXPECT_EQ(cave.level(), fs::weakly_canonical(folder.file("levels/cave.txt")).string());
    EXPECT_NE(cave.journal(), cave.base());
}

TEST_F(RecoveryPlaceTest, KeptEditsAreFreshUntilTheLevelFileIsWrittenAfterThem)
{
    const std::string level = folder.file("levels/cave.txt");
    const RecoveryPlace place = RecoveryPlace::of(level, state());
    fs::create_directories(state());
    // One moment for all cases: ages of 10 and 60 put the two files 50 seconds apart, however long
    // the loop takes.
    const auto now = fs::file_time_type::clock::now();
    struct Case {
        const char* what;
        bool levelThere;
        bool journalThere;
        int journalAge; // seconds before now
        int levelAge;
        RecoveryPlace::State state;
    };
    const std::vector<Case> cases = {
        {"nothing kept", true, false, 0, 0, RecoveryPlace::State::None},
        {"kept after the level was written", true, true, 10, 60, RecoveryPlace::State::Fresh},
        {"the level written after it was kept", true, true, 60, 10, RecoveryPlace::State::Stale},
        {"kept, the level gone", false, true, 60, 0, RecoveryPlace::State::Fresh},
        {"a base left without its journal is nothing", true, false, 0, 60, RecoveryPlace::State::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one level and one place, so what the case before left is cleared first.
        fs::remove(level);
        place.remove();
        if (c.levelThere) {
            writeFile(level, "1,1\n\n\nEmpty,0,0,f,f:\n");
            fs::last_write_time(level, now - std::chrono::seconds(c.levelAge));
        }
        // Written in every case, even when nothing is kept: the state must depend on the journal,
        // not on the base.
        writeFile(place.base(), "1,1\n\n\nEmpty,0,0,f,f:\n");
        if (c.journalThere) {
            writeFile(place.journal(), "quillhop recovery 1\n");
            // Set after the writing, which would itself make the file's time the present.
            fs::last_write_time(place.journal(), now - std::chrono::seconds(c.journalAge));
        }
        EXPECT_EQ(place.state(), c.state);
        // The time follows the journal alone, whether the level is newer, older or gone.
        EXPECT_EQ(place.keptAt().has_value(), c.journalThere);
    }
}

TEST_F(RecoveryPlaceTest, RemovingTakesBothFilesAndIsDoneWhenThereIsNothing)
{
    const RecoveryPlace place = RecoveryPlace::of("cave.txt", state());
    fs::create_directories(state());
    writeFile(place.journal(), "quillhop recovery 1\n");
    writeFile(place.base(), "0,0\n\n\n");
    EXPECT_TRUE(place.remove());
    EXPECT_FALSE(fs::exists(place.journal()));
    EXPECT_FALSE(fs::exists(place.base()));
    EXPECT_EQ(place.state(), RecoveryPlace::State::None);
    EXPECT_TRUE(place.remove());
}

TEST_F(RecoveryPlaceTest, TheTimeIsPrintedAsLocalMinutes)
{
    const std::string text = RecoveryPlace::timeText(fs::file_time_type::clock::now());
    // Four digits, then four times a separator and two digits make 16. Asserted first so that the
    // indexes below stay in range; the digits themselves depend on the clock and time zone.
    ASSERT_EQ(text.size(), 16u) << text;
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[10], ' ');
    EXPECT_EQ(text[13], ':');
}

// A level's places, as a second and third game keep them: found by their
// own names only, the newest first; a place is held by one game at a time.
TEST_F(RecoveryPlaceTest, AGameTakesTheFirstFreePlaceAndTheKeptOnesAreFoundNewestFirst)
{
    const RecoveryPlace first = RecoveryPlace::of("cave.txt", state());
    std::string refusal;
    RecoveryPlace::Lock firstLock = first.take(refusal);
    ASSERT_TRUE(firstLock.held()) << refusal;
    EXPECT_TRUE(first.heldByAnotherGame());
    EXPECT_FALSE(first.take(refusal).held()) << "held twice";
    EXPECT_EQ(refusal, "") << "another game's is no refusal";
    auto [second, secondLock] = first.takeFirstFree(refusal);
    EXPECT_EQ(second.number(), 2);
    // The first place has no number in its name: its extension is taken off and "-2.recovery" put
    // on.
    EXPECT_EQ(second.journal(), fs::path(first.journal()).replace_extension().string() + "-2.recovery");

    const auto now = fs::file_time_type::clock::now();
    // Ages of 30, 10 and 20 minutes for places 1, 2 and 12 give the order 2, 12, 1, which sorting
    // by number or by name would not. The gap before 12 shows that the search goes on past missing
    // numbers.
    const std::vector<std::pair<RecoveryPlace, int>> kept
        = {{first, 30}, {second, 10}, {first.numbered(12), 20}};
    for (const auto& [place, minutesAgo] : kept) {
        writeFile(place.journal(), "quillhop recovery 1\n");
        fs::last_write_time(place.journal(), now - std::chrono::minutes(minutesAgo));
    }
    // Names of other places' kind that no game makes, and another level's.
    const std::string stem = fs::path(first.journal()).replace_extension().string();
    // These are written last and so are the newest; one wrongly taken for a kept place would come
    // first in the list.
    for (const std::string& other : {stem + "-1.recovery", stem + "-02.recovery", stem + "-x.recovery",
             stem + ".recovery-base.txt", RecoveryPlace::of("forest/cave.txt", state()).journal()})
        writeFile(other, "quillhop recovery 1\n");

    std::vector<int> found;
    for (const RecoveryPlace& place : first.keptPlaces())
        found.push_back(place.number());
    EXPECT_EQ(found, (std::vector<int>{2, 12, 1}));

    firstLock.release();
    EXPECT_FALSE(first.heldByAnotherGame());
    EXPECT_TRUE(first.take(refusal).held());
}

} // namespace
