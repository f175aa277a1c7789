// A save never replaces unseen a level file the game does not hold: one it
// could not read is moved aside to a name of its own, and one changed on
// disk since it was read or written waits for a second save.

#include "editor/LevelFileGuard.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// 2026-11-01 18:45:00 in the local time the names are made in.
std::time_t aMoment()
{
    std::tm local {};
    // Here tm_year counts from 1900 and tm_mon from 0, so November is 10. The -1 in tm_isdst
    // leaves it to mktime to work out whether daylight saving time applies; a fixed 0 or 1 could
    // shift the hour in some zones.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 10;
    local.tm_mday = 1;
    local.tm_hour = 18;
    local.tm_min = 45;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A directory iterator gives its entries in no set order, so the names go into a sorted set.
// Comparing the whole set also shows up a file that a test did not expect to find.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class LevelFileGuardTest : public testing::Test {
protected:
    // What the guard said since the last call.
    std::string said()
    {
        const std::string text = out.str();
        // Emptying the stream makes each expectation compare just the lines written since the one
        // before.
        out.str("");
        return text;
    }

    // The order of these members matters: path is built from dir, and the guard is given out, so
    // both must be constructed before what uses them.
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    std::ostringstream out;
    // The fixed clock makes the moved file's name predictable: its stamp is 20261101-184500 in
    // every test that uses this guard.
    LevelFileGuard guard{out, [] { return aMoment(); }};
};

// Follows one path through unreadable, moved aside, written and saved. The first clearForSave
// renames the file, so the folder then holds the aside name alone and its text is unchanged; the
// second moves nothing and says nothing.
TEST_F(LevelFileGuardTest, AFileNotReadIsSaidAndMovedAsideBeforeTheFirstSaveOnly)
{
    writeFile(path, "10000,10000\ninfo\ntiles.png\n");
    guard.read(path, "its size is too big");
    EXPECT_EQ(said(), "Could not read the level in '" + path
            + "': its size is too big; Control+S moves it aside before it saves\n");

    const std::string aside = path + ".unreadable-20261101-184500";
    ASSERT_TRUE(guard.clearForSave(path));
    EXPECT_EQ(said(), "Moved the unreadable level '" + path + "' aside to '" + aside + "'\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Test.txt.unreadable-20261101-184500"});
    EXPECT_EQ(readFile(aside), "10000,10000\ninfo\ntiles.png\n");

    // The save writes the level; the next save replaces that as any save does.
    writeFile(path, "0,0\n\n\n");
    // Tells the guard that the file now at the path is the game's own. Without this call the next
    // clearForSave would meet a file that the guard has not been told of.
    guard.saved(path);
    EXPECT_TRUE(guard.clearForSave(path));
    EXPECT_EQ(said(), "");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"Test.txt", "Test.txt.unreadable-20261101-184500"}));
}

// The plain stamped name and the one ending in -2 are both taken, so the third attempt, -3, is the
// one used. Reading the two earlier files again shows that the rename replaced neither.
TEST_F(LevelFileGuardTest, AMovedFileTakesTheFirstNameNoOtherFileHas)
{
    const std::string first = path + ".unreadable-20261101-184500";
    writeFile(first, "an earlier one");
    writeFile(first + "-2", "and another");
    writeFile(path, "junk\n");
    guard.read(path, "its first line is no width,height header");
    // Drops the line that read wrote, so that the next said() holds the move's line alone.
    said();
    ASSERT_TRUE(guard.clearForSave(path));
    EXPECT_EQ(said(), "Moved the unreadable level '" + path + "' aside to '" + first + "-3'\n");
    EXPECT_EQ(readFile(first), "an earlier one");
    EXPECT_EQ(readFile(first + "-2"), "and another");
    EXPECT_EQ(readFile(first + "-3"), "junk\n");
}

TEST_F(LevelFileGuardTest, ALinkedFileNotReadIsMovedBesideItselfAndTheLinkStays)
{
    fs::create_directory(dir.file("project"));
    writeFile(dir.file("project/Test.txt"), "junk\n");
    // A relative link target is resolved from the folder that holds the link, so this leads to
    // project/Test.txt inside dir.
    fs::create_symlink("project/Test.txt", path);
    guard.read(path, "its first line is no width,height header");
    ASSERT_TRUE(guard.clearForSave(path));
    // What moves is the file the link leads to, and it stays in the project folder. Were the link
    // itself renamed, the next save would make a plain file here and the project would lose its
    // level.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readFile(dir.file("project/Test.txt.unreadable-20261101-184500")), "junk\n");
}

// With all the names for attempts 1 to 100 taken, the guard gives up and answers false, and the
// unreadable file keeps its place and its text. The end of the message is the system's text for
// EEXIST.
TEST_F(LevelFileGuardTest, AFileThatCannotBeMovedAsideIsNotSavedOver)
{
    writeFile(path, "junk\n");
    guard.read(path, "its first line is no width,height header");
    said();
    // Another program's file in the way of every name the guard would take.
    for (int attempt = 1; attempt <= 100; ++attempt)
        writeFile(LevelFileGuard::asideName(path, aMoment(), attempt), "");
    EXPECT_FALSE(guard.clearForSave(path));
    EXPECT_EQ(said(), "Not saved: could not move the unreadable level '" + path + "' aside: File exists\n");
    EXPECT_EQ(readFile(path), "junk\n");
}

// An empty refusal stands for a level that was read. In all three cases the save is let through
// and the folder's names stay as they were, which shows that nothing was moved aside, not even the
// folder that was refused.
TEST_F(LevelFileGuardTest, WhatIsNoLostLevelIsSavedOverAsEver)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make; // the level's file, or none
        std::string refusal;
        // Holds just the end of the message, because the path before it differs with each case's
        // temporary folder. Empty means that nothing is said.
        std::string line;
    };
    const std::vector<Case> cases = {
        {"a file read", [](const std::string& at) { writeFile(at, "0,0\n\n\n"); }, "", ""},
        {"a missing file", [](const std::string&) {}, "", ""},
        {"a folder in the level's place", [](const std::string& at) { fs::create_directory(at); },
            "it is a folder", "': it is a folder\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string at = folder.file("Test.txt");
        c.make(at);
        const std::set<std::string> before = namesIn(folder.path());
        std::ostringstream lines;
        // A guard and a stream for each case, so that nothing remembered or written for an earlier
        // path can affect this one.
        LevelFileGuard fresh(lines, [] { return aMoment(); });
        fresh.read(at, c.refusal);
        EXPECT_EQ(lines.str(), c.line.empty() ? "" : "Could not read the level in '" + at + c.line);
        lines.str("");
        EXPECT_TRUE(fresh.clearForSave(at));
        EXPECT_EQ(lines.str(), "");
        EXPECT_EQ(namesIn(folder.path()), before);
    }
}

// Each change comes between the read and the first save. Where it would cost another program's
// work, the first clearForSave answers false with a warning and the second answers true; a removed
// file has nothing left to lose, so it does not wait.
TEST_F(LevelFileGuardTest, AFileChangedOnDiskIsReplacedOnlyByTheSecondSave)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change; // by another program, after the read
        bool waits;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&) {}, false},
        {"rewritten longer", [](const std::string& at) { writeFile(at, "1,1\nedited\n\n\n"); }, true},
        {"the same size, written later", [](const std::string& at) {
             writeFile(at, "0,0\nj\n\n");
             // The new text is 7 bytes long like the old one, so the time has to show the change.
             // UTIME_OMIT leaves the access time alone, and a modification time 60 s ahead differs
             // however coarse the file system's clock is.
             const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 60, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, at.c_str(), later, 0), 0);
         },
            true},
        {"replaced by another file of the same size and time", [](const std::string& at) {
             struct stat status {};
             ASSERT_EQ(::stat(at.c_str(), &status), 0);
             writeFile(at + ".new", "0,0\nj\n\n");
             // Giving the new file the old one's times before the rename leaves size and
             // modification time equal. A guard that compared just those two would miss this
             // change.
             const timespec same[2] = {status.st_atim, status.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, (at + ".new").c_str(), same, 0), 0);
             fs::rename(at + ".new", at);
         },
            true},
        {"removed", [](const std::string& at) { fs::remove(at); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string at = folder.file("Test.txt");
        writeFile(at, "0,0\ni\n\n");
        std::ostringstream lines;
        LevelFileGuard fresh(lines);
        fresh.read(at, "");
        // An ASSERT inside the lambda returns from the lambda alone. This check ends the test as
        // well, so a change that failed halfway is not judged.
        ASSERT_NO_FATAL_FAILURE(c.change(at));
        EXPECT_EQ(fresh.clearForSave(at), !c.waits);
        EXPECT_EQ(lines.str(), c.waits ? "Not saved: '" + at
                    + "' has changed on disk since the game last read or saved it; Control+S again replaces it\n"
                                       : "");
        lines.str("");
        EXPECT_TRUE(fresh.clearForSave(at)) << "the second save";
        EXPECT_EQ(lines.str(), "");
    }
}

TEST_F(LevelFileGuardTest, ASaveIsWhatTheNextSaveComparesWith)
{
    writeFile(path, "0,0\ni\n\n");
    guard.read(path, "");
    // The game's own save writes a new file in the old one's place.
    writeFile(path + ".new", "1,1\nsaved\n\nEmpty,0,0,f,f:\n");
    fs::rename(path + ".new", path);
    // The rename put a different file at the path, which would count as another program's change
    // if the guard were not told that the save was the game's.
    guard.saved(path);
    EXPECT_TRUE(guard.clearForSave(path));

    // Changed again after a warning: warned again.
    writeFile(path, "0,0\nother\n\n");
    EXPECT_FALSE(guard.clearForSave(path));
    writeFile(path, "0,0\nand again, longer\n\n");
    // A warning covers the file as it was at that moment. This text is newer than the one warned
    // of, so the save waits again; the call after it finds no further change and passes.
    EXPECT_FALSE(guard.clearForSave(path));
    EXPECT_TRUE(guard.clearForSave(path));

    // A file made where there was none when the game read it is another program's too.
    const std::string made = dir.file("New.txt");
    // Reading a path with no file still counts: the guard remembers that nothing was there, so a
    // file that appears later is a change.
    guard.read(made, "");
    writeFile(made, "0,0\n\n\n");
    EXPECT_FALSE(guard.clearForSave(made));
    // A file the game never read is not looked at.
    EXPECT_TRUE(guard.clearForSave(dir.file("Other.txt")));
}

}
