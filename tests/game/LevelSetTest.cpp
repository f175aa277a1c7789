// The set of levels the select shows: the bundled list read and refused,
// the player's folder in name order, the next level, a new level's name,
// and the progress kept for a level's file and content.

#include "game/LevelSet.h"

#include "level/Level.h"
#include "run/LevelDigest.h"
#include "run/RecordBook.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A small level with `gems` gems on its ground, in the level file's own text.
std::string levelText(int gems)
{
    // The text is the size, the title, the tileset and then one line for each row of cells, parted
    // by colons. The bottom row holds the gems: 0 gives Empty, Block, Flag; 1 gives Gem, Block,
    // Flag; 2 or more give Gem, Gem, Flag. Another number of gems is thus another content, which
    // the progress test relies on.
    std::string text = "3,2\nA small level\ntiles.png\n";
    text += "Empty,0,0,f,f:Empty,0,0,f,f:Empty,0,0,f,f\n";
    text += gems > 0 ? "Gem,0,4,f,f:" : "Empty,0,0,f,f:";
    text += gems > 1 ? "Gem,0,4,f,f:" : "Block,4,4,t,f:";
    text += "Flag,0,5,f,f\n";
    return text;
}

// Keeps the set's own order, so a comparison checks the order as well as the names.
std::vector<std::string> namesOf(const LevelSet& set)
{
    std::vector<std::string> names;
    for (const LevelSet::Entry& entry : set.levels())
        names.push_back(entry.name);
    return names;
}

TEST(LevelSetList, GivesTheNamesInOrderAndRefusesThoseLeadingOutOrGivenTwice)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> names;
        std::vector<std::string> refused;
    };
    // A name with a slash is refused even when it stays below the folder, as runs/Test.run does,
    // and so is one that starts with a dot. Of a name given twice the first stays and the second
    // is refused. Comments and blank lines are skipped without being refused, and only the spaces
    // around a name are trimmed, not those inside it.
    const std::vector<Case> cases = {
        {"a name a line", "Test.txt\nMeadow.txt\n", {"Test.txt", "Meadow.txt"}, {}},
        {"no line end at the end", "Test.txt\nMeadow.txt", {"Test.txt", "Meadow.txt"}, {}},
        {"comments and blank lines", "# first\n\nTest.txt\n  \n# Meadow.txt\n", {"Test.txt"}, {}},
        {"carriage returns and spaces trimmed", " Test.txt \r\nMy level.txt\r\n", {"Test.txt", "My level.txt"}, {}},
        {"a folder above", "../secret.txt\nTest.txt\n", {"Test.txt"}, {"../secret.txt"}},
        {"a path", "/etc/passwd\nruns/Test.run\n", {}, {"/etc/passwd", "runs/Test.run"}},
        {"a hidden file", ".hidden.txt\n", {}, {".hidden.txt"}},
        {"twice", "Test.txt\nMeadow.txt\nTest.txt\n", {"Test.txt", "Meadow.txt"}, {"Test.txt"}},
        {"empty", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so that no refused name carries over from the one before.
        std::vector<std::string> refused;
        EXPECT_EQ(LevelSet::listedNames(c.text, refused), c.names);
        EXPECT_EQ(refused, c.refused);
    }
}

// This reads the game's real assets, so it fails when a level is added to the list without its
// file or without a run that can be read.
TEST(LevelSetList, TheBundledListNamesLevelsThatAreThereEachWithItsRecordedRun)
{
    // With no player's folder and no user level given, every entry has to come from the bundled
    // list.
    const LevelSet set = LevelSet::read(sourceDir() + "/assets", "", "");
    ASSERT_GE(set.levels().size(), 2u);
    EXPECT_EQ(set.levels()[0].name, "Test");
    EXPECT_EQ(set.levels()[1].name, "Meadow");
    for (const LevelSet::Entry& entry : set.levels()) {
        SCOPED_TRACE(entry.file);
        EXPECT_EQ(entry.kind, LevelSet::Kind::Bundled);
        Level level;
        EXPECT_TRUE(level.load(entry.file));
        EXPECT_TRUE(entry.targetUpdates) << "a bundled level has a recorded run";
    }
}

TEST(LevelSetNames, PutNumbersInTheirOrderAndIgnoreCase)
{
    // Digits compare as a number: 2 comes before 9 and 9 before 10, where plain text would put 10
    // first. The 02 in "Level 02b.txt" equals 2, so what follows decides, and the dot of "level
    // 2.txt" sorts before the b.
    std::vector<std::string> names = {"Level 10.txt", "level 2.txt", "Level 1.txt", "Cave.txt", "Level 02b.txt",
        "abc.txt", "Level 9.txt", "Level 1.txt~"};
    std::sort(names.begin(), names.end(), LevelSet::namedBefore);
    EXPECT_EQ(names, (std::vector<std::string>{"abc.txt", "Cave.txt", "Level 1.txt", "Level 1.txt~", "level 2.txt",
                         "Level 02b.txt", "Level 9.txt", "Level 10.txt"}));
    // std::sort needs a strict order, in which no name comes before itself.
    EXPECT_FALSE(LevelSet::namedBefore("a", "a"));
    // Exactly one of the two must come first. If they tied, std::sort, which is not stable, could
    // leave them either way round.
    EXPECT_NE(LevelSet::namedBefore("A", "a"), LevelSet::namedBefore("a", "A")) << "one order for names alike but for case";
}

class LevelSetFolders : public testing::Test {
protected:
    // No levels.txt is written here, so each test that wants bundled levels writes its own list.
    // Only One gets a recorded run, which leaves Two as the level without a target.
    void SetUp() override
    {
        std::filesystem::create_directories(dir.file("bundled/runs"));
        std::filesystem::create_directories(dir.file("data/quillhop/levels"));
        writeFile(dir.file("bundled/One.txt"), levelText(0));
        writeFile(dir.file("bundled/Two.txt"), levelText(2));
        // The first line is the number of updates, and the inputs on the second must add up to it:
        // here one input repeated 3 times.
        writeFile(dir.file("bundled/runs/One.run"), "3\n0a*3\n");
    }
    std::string bundled() const { return dir.file("bundled"); }
    std::string players() const { return dir.file("data/quillhop/levels"); }

    TempDir dir;
};

TEST_F(LevelSetFolders, ListTheBundledLevelsThenThePlayersByNameThenTheUserLevel)
{
    // The list puts Two before One to show that its own order is kept and not sorted. The other
    // two lines name a file that is not there and a path that leads out of the folder.
    writeFile(dir.file("bundled/levels.txt"), "Two.txt\nMissing.txt\nOne.txt\n../data/quillhop/Test.txt\n");
    for (const char* name : {"Level 10.txt", "Level 2.txt", "notes.md", "Cave.txt"})
        writeFile(players() + "/" + name, levelText(0));
    // A folder, even one named like a level file, must not be listed; nor is notes.md, which lacks
    // the ending.
    std::filesystem::create_directories(players() + "/Folder.txt");
    writeFile(dir.file("data/quillhop/Test.txt"), levelText(0));

    std::ostringstream said;
    const LevelSet set = LevelSet::read(bundled(), players(), dir.file("data/quillhop/Test.txt"), said);
    EXPECT_EQ(namesOf(set),
        (std::vector<std::string>{"Two", "One", "Cave", "Level 2", "Level 10", "Your level (--user-level)"}));
    EXPECT_EQ(said.str(), "The level list names 'Missing.txt', which is not in its folder\n"
                          "The level list names '../data/quillhop/Test.txt' twice or outside its folder: it is left out\n");
    const std::vector<LevelSet::Kind> kinds = {LevelSet::Kind::Bundled, LevelSet::Kind::Bundled,
        LevelSet::Kind::Players, LevelSet::Kind::Players, LevelSet::Kind::Players, LevelSet::Kind::UserLevel};
    for (std::size_t index = 0; index < kinds.size(); ++index)
        EXPECT_EQ(set.levels()[index].kind, kinds[index]) << index;
    EXPECT_EQ(set.levels()[0].targetUpdates, std::nullopt) << "Two has no recorded run";
    EXPECT_EQ(set.levels()[1].targetUpdates, 3);
    EXPECT_EQ(set.levels()[1].file, dir.file("bundled/One.txt"));

    // The next level is simply the next entry, across the change from bundled to player's levels.
    // Index 5 is the last of the six, so nothing follows it.
    EXPECT_EQ(set.next(0), 1u);
    EXPECT_EQ(set.next(1), 2u) << "after the bundled levels, the player's";
    EXPECT_EQ(set.next(5), std::nullopt);
    // The path is spelled another way but leads to the same file, so find must compare where paths
    // lead and not their text.
    EXPECT_EQ(set.find(dir.file("bundled/../bundled/One.txt")), 1u);
    EXPECT_EQ(set.find(dir.file("elsewhere.txt")), std::nullopt);
}

// A folder or list that is absent is no error and prints nothing, unlike a listed name whose file
// is missing, which is reported.
TEST_F(LevelSetFolders, WithoutAListOrFoldersIsEmptyAndSilent)
{
    std::ostringstream said;
    EXPECT_TRUE(LevelSet::read(dir.file("nowhere"), dir.file("none"), dir.file("no/Test.txt"), said).levels().empty());
    EXPECT_EQ(said.str(), "");
}

TEST_F(LevelSetFolders, ARunFileThatIsNoRunGivesNoTarget)
{
    writeFile(dir.file("bundled/levels.txt"), "One.txt\n");
    // In turn an empty file, a count of 4 over 3 inputs, a count that is no number, and a run of
    // no updates. Each replaces the good run from SetUp, and the level must stay listed without a
    // target.
    for (const char* text : {"", "4\n0a*3\n", "x\n", "0\n\n"}) {
        SCOPED_TRACE(text);
        writeFile(dir.file("bundled/runs/One.run"), text);
        const LevelSet set = LevelSet::read(bundled(), "", "");
        ASSERT_EQ(set.levels().size(), 1u);
        EXPECT_EQ(set.levels()[0].targetUpdates, std::nullopt);
    }
}

TEST_F(LevelSetFolders, ANewLevelTakesTheFirstFreeNumber)
{
    EXPECT_EQ(LevelSet::newLevelFile(players()), players() + "/Level 1.txt");
    writeFile(players() + "/Level 1.txt", "");
    // A check that follows links would find nothing behind this one and call the name free, so the
    // link itself has to count as taken. With 1, 2 and 4 taken, the gap at 3 is the answer.
    std::filesystem::create_symlink("nowhere", players() + "/Level 2.txt");
    writeFile(players() + "/Level 4.txt", "");
    EXPECT_EQ(LevelSet::newLevelFile(players()), players() + "/Level 3.txt") << "a dangling link is no free name";
}

TEST_F(LevelSetFolders, ThePlayersFolderIsMadePrivateAndItsParentLeftAsItIs)
{
    const std::string folder = dir.file("fresh/quillhop/levels");
    std::filesystem::create_directories(dir.file("fresh/quillhop"));
    // Set outright, because the mode that create_directories gives depends on the umask of whoever
    // runs the test.
    chmod(dir.file("fresh/quillhop").c_str(), 0755);
    // An empty string means success; a refusal returns a text that is not empty.
    EXPECT_EQ(LevelSet::prepare(folder), "");
    struct stat made {};
    ASSERT_EQ(stat(folder.c_str(), &made), 0);
    // The mask drops the file type bits that st_mode also holds and leaves the permissions.
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(dir.file("fresh/quillhop").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0755u);
    std::filesystem::create_symlink(dir.file("fresh"), dir.file("linked"));
    std::filesystem::create_directories(dir.file("fresh/quillhop/elsewhere"));
    // The link leads to a real folder under the same parent, so it can only be refused for being a
    // link, not for a missing target.
    std::filesystem::create_symlink(dir.file("fresh/quillhop/elsewhere"), dir.file("fresh/quillhop/link"));
    EXPECT_NE(LevelSet::prepare(dir.file("fresh/quillhop/link")), "") << "a link in its place is refused";
}

TEST_F(LevelSetFolders, ProgressIsTheBestTimeAndMostGemsOfTheLevelAsItIsNow)
{
    const std::string file = dir.file("bundled/Two.txt");
    const LevelSet::Entry entry{"Two", file, LevelSet::Kind::Bundled, std::nullopt};
    const RecordBook records(dir.file("state/quillhop/records"), 2);
    Level level;
    ASSERT_TRUE(level.load(file));
    // Records are kept under the level's full path and the digest of its content. Both are worked
    // out here so that the records written below are those that progress looks up.
    const std::uint64_t digest = LevelDigest::of(level);
    const std::string path = LevelSet::fullPath(file);

    // The gem total comes from the level file itself, so it is known before anything has been
    // recorded.
    LevelSet::Progress none = LevelSet::progress(entry, records);
    EXPECT_EQ(none.bestUpdates, std::nullopt);
    EXPECT_EQ(none.bestGems, std::nullopt);
    EXPECT_EQ(none.gems, 2);

    std::ostringstream said;
    BestRun best{path, digest, {}};
    // A run holds one input for each update, so 120 inputs make a best of 120 updates.
    best.run.inputs.resize(120);
    ASSERT_TRUE(records.write(best, said));
    ASSERT_TRUE(records.keepGems(path, digest, 1, said));
    ASSERT_TRUE(records.keepGems(path, digest, 2, said));
    // Keeping a lower count still succeeds, but the 2 kept before it stays.
    ASSERT_TRUE(records.keepGems(path, digest, 0, said)) << "fewer gems keep the most";
    EXPECT_EQ(said.str(), "");
    const LevelSet::Progress made = LevelSet::progress(entry, records);
    EXPECT_EQ(made.bestUpdates, 120);
    EXPECT_EQ(made.bestGems, 2);

    // Changed by an update, the level starts its progress again.
    writeFile(file, levelText(1));
    // The path is the same but the digest is new, so neither the best time nor the gems kept for
    // the old content are found. The total follows the file, now 1.
    const LevelSet::Progress changed = LevelSet::progress(entry, records);
    EXPECT_EQ(changed.bestUpdates, std::nullopt);
    EXPECT_EQ(changed.bestGems, std::nullopt);
    EXPECT_EQ(changed.gems, 1);

    // A level that cannot be loaded still gives a progress, with no best and 0 gems, so the caller
    // needs no separate error path.
    const LevelSet::Progress unreadable
        = LevelSet::progress({"Gone", dir.file("bundled/Gone.txt"), LevelSet::Kind::Bundled, std::nullopt}, records);
    EXPECT_EQ(unreadable.bestUpdates, std::nullopt);
    EXPECT_EQ(unreadable.gems, 0);
}

TEST_F(LevelSetFolders, TheMostGemsAreThoseOfTheirOwnFileOnly)
{
    const RecordBook records(dir.file("records"));
    std::ostringstream said;
    ASSERT_TRUE(records.keepGems("/a/level.txt", 7, 3, said));
    // The path and the digest must both match; the next two checks change one of them at a time.
    EXPECT_EQ(records.readGems("/a/level.txt", 7, said), 3);
    EXPECT_EQ(records.readGems("/a/level.txt", 8, said), std::nullopt) << "another content";
    EXPECT_EQ(records.readGems("/b/level.txt", 7, said), std::nullopt) << "another file";
    const std::string kept = records.gemsFileFor("/a/level.txt", 7);
    // After the empty file, each text has one fault: a count that is no number, a negative count,
    // another level's path, and the heading of a best run. The path inside the file is checked
    // too, so a file in the right place that names another level is not taken.
    for (const char* broken : {"", "quillhop best gems 1\nlevel /a/level.txt\ndigest 0000000000000007\ngems x\n",
             "quillhop best gems 1\nlevel /a/level.txt\ndigest 0000000000000007\ngems -1\n",
             "quillhop best gems 1\nlevel /b/level.txt\ndigest 0000000000000007\ngems 3\n",
             "quillhop best run 1\nlevel /a/level.txt\ndigest 0000000000000007\ngems 3\n"}) {
        SCOPED_TRACE(broken);
        writeFile(kept, broken);
        EXPECT_EQ(records.readGems("/a/level.txt", 7, said), std::nullopt);
    }
    // A broken file reads as nothing kept, without a message.
    EXPECT_EQ(said.str(), "");
    EXPECT_EQ(RecordBook().readGems("/a/level.txt", 7, said), std::nullopt) << "no folder keeps none";
}

} // namespace
