/*
 * Saves small levels to real files and checks what is left on disk and what is printed. Each test
 * saves through saveTo, which pairs the return value with the captured standard output, then reads
 * back the bytes, the permissions or the list of names in the folder. Comparing the whole list
 * catches a stray temporary file whatever it is called. The umask and the mounted disk outlive a
 * single statement, so destructors undo them even when an ASSERT leaves the test early.
 */
#include "level/Level.h"

#include "level/LevelExpectations.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
Level sampleLevel(int width = 3, int height = 2)
{
    // Needs a width and height of at least 1, since one block goes at 0,0; every other cell keeps
    // what newLevel gave it, written as "Empty,0,0,f,f:".
    Level level;
    level.newLevel(width, height);
    level.infoLine = "info";
    level.tilesetFileName = "tiles.png";
    level.setBlock(0, 0, LevelBlock("Block", 4, 4, true, false));
    return level;
}

struct SaveResult {
    bool saved;
    std::string output;
};

SaveResult saveTo(const Level& level, const std::string& path)
{
    // The capture has to end before the result is checked, because gtest allows only one capture
    // of standard output at a time.
    testing::internal::CaptureStdout();
    const bool saved = level.save(path);
    return {saved, testing::internal::GetCapturedStdout()};
}

std::set<std::string> namesIn(const std::string& folder)
{
    // Looks at one folder only, without descending: subfolders and links count as names, and a set
    // makes the order of the directory listing irrelevant.
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t permissionsOf(const std::string& path)
{
    // Zeroed first because a failed EXPECT does not return: the function then gives 0 instead of
    // stray memory.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Drops the file type bits and keeps the permission bits with setuid, setgid and sticky.
    return status.st_mode & 07777;
}

// Sets the process umask for one test and puts the old one back.
class UmaskScope {
public:
    // umask returns the mask it replaces, so one call both sets the new one and remembers the old.
    explicit UmaskScope(mode_t mask) : previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous); }

private:
    mode_t previous;
};

// A tmpfs of a few pages mounted on a fresh folder, so a save can run out of
// room part-way. Needs root and a system that lets us mount.
class TinyDisk {
public:
    // GTEST_SKIP works by returning from the test body, which a constructor cannot do for it, so a
    // failure is kept as text for the test to skip with.
    TinyDisk()
    {
        if (::geteuid() != 0) {
            whyNot = "needs root to mount a small tmpfs";
            return;
        }
        if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            whyNot = std::string("mounting a small tmpfs is not permitted here: ") + std::strerror(errno);
            return;
        }
        mounted = true;
    }
    ~TinyDisk()
    {
        // Runs before the member dir is destroyed, so the folder is no longer a mount point by
        // then. MNT_DETACH lets the unmount succeed even while something still has the disk open.
        if (mounted)
            ::umount2(dir.path().c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool isMounted() const { return mounted; }
    const std::string& reason() const { return whyNot; }
    std::string file(const std::string& name) const { return dir.file(name); }
    const std::string& path() const { return dir.path(); }

private:
    TempDir dir;
    bool mounted = false;
    std::string whyNot;
};
}

TEST(LevelSave, WritesTheFormatAndLeavesNothingElseBehind)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    writeFile(path, "an older and much longer level file than the one that replaces it\n");
    const Level level = sampleLevel();

    const SaveResult result = saveTo(level, path);

    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(readFile(path), "3,2\ninfo\ntiles.png\nBlock,4,4,t,f:Empty,0,0,f,f:Empty,0,0,f,f:\n"
                              "Empty,0,0,f,f:Empty,0,0,f,f:Empty,0,0,f,f:\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Test.txt"});
}

TEST(LevelSave, IntoAFolderThatDoesNotExistIsReported)
{
    TempDir dir;
    // The folder "missing" is never made; the empty listing at the end shows that the save does
    // not make it either.
    const std::string path = dir.file("missing/Test.txt");

    const SaveResult result = saveTo(sampleLevel(), path);

    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.output, "Could not save file to '" + path + "'\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{});
}

TEST(LevelSave, OverAFolderFailsAndRemovesItsTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    // A regular file cannot be renamed over a folder, so the save cannot put its result in place.
    fs::create_directory(path);

    const SaveResult result = saveTo(sampleLevel(), path);

    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.output, "Could not save file to '" + path + "'\n");
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"Test.txt"});
    EXPECT_TRUE(fs::is_directory(path));
}

// A level linked in from elsewhere is saved into the file the link names;
// a link that names nothing is not saved, and the save says so.
TEST(LevelSave, ThroughASymbolicLinkSavesTheFileItNamesAndRefusesALinkToNothing)
{
    TempDir dir;
    fs::create_directory(dir.file("project"));
    const std::string linked = dir.file("Test.txt");
    // A relative link is resolved from the folder that holds the link, so this names
    // project/Test.txt inside dir, wherever the test runs.
    fs::create_symlink("project/Test.txt", linked);
    writeFile(dir.file("project/Test.txt"), "old\n");
    const std::string dangling = dir.file("Other.txt");
    fs::create_symlink("project/Missing.txt", dangling);
    const Level level = sampleLevel();

    const SaveResult throughLink = saveTo(level, linked);
    const SaveResult toNothing = saveTo(level, dangling);

    EXPECT_TRUE(throughLink.saved);
    EXPECT_EQ(throughLink.output, "");
    // Renaming a new file onto the link's own path would have replaced the link with a plain file.
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(readFile(dir.file("project/Test.txt")), textOf(level));
    EXPECT_FALSE(toNothing.saved);
    EXPECT_EQ(toNothing.output, "Could not save file to '" + dangling + "'\n");
    EXPECT_TRUE(fs::is_symlink(dangling));
    // Missing.txt must not appear: a save through the dangling link creates nothing.
    EXPECT_EQ(namesIn(dir.file("project")), std::set<std::string>{"Test.txt"});
}

TEST(LevelSave, LeftoverTemporaryFilesDoNotDisturbTheNextSave)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    // What a save killed part-way might have left, made folders so that
    // writing to any of these names would fail.
    const std::set<std::string> leftovers = {"Test.txt.XXXXXX", "Test.txt.tmp", "Test.txt~", "Test.txt.a1B2c3"};
    for (const std::string& name : leftovers)
        fs::create_directory(dir.file(name));
    const Level level = sampleLevel();

    const SaveResult result = saveTo(level, path);

    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(readFile(path), textOf(level));
    // The folders must all survive beside the new file, five names in total.
    std::set<std::string> expected = leftovers;
    expected.insert("Test.txt");
    EXPECT_EQ(namesIn(dir.path()), expected);
}

TEST(LevelSave, KeepsThePermissionsOfTheFileItReplaces)
{
    TempDir dir;
    const std::string path = dir.file("Test.txt");
    writeFile(path, "old\n");
    // Under the common umask 022 a new file would get 0644, so 0640 shows that the mode came from
    // the old file.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    ASSERT_TRUE(saveTo(sampleLevel(), path).saved);

    EXPECT_EQ(permissionsOf(path), mode_t{0640});
}

TEST(LevelSave, ANewFileGetsTheUsualPermissionsLessTheUmask)
{
    TempDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
        // A name for each mask makes every save create its file instead of keeping the mode of an
        // earlier one. The mask appears in decimal: 022 gives Test18.txt.
        const std::string path = dir.file("Test" + std::to_string(mask) + ".txt");
        {
            // Only the save runs under the mask. The expected modes are 0644 for 022, 0640 for 027
            // and 0666 for 0.
            const UmaskScope scope(mask);
            ASSERT_TRUE(saveTo(sampleLevel(), path).saved);
        }
        EXPECT_EQ(permissionsOf(path), mode_t{0666} & ~mask) << "umask " << std::oct << mask;
    }
}

TEST(LevelSave, DoesNotChangeTheLevel)
{
    TempDir dir;
    Level level = sampleLevel();
    // Differs from the name saved to, so a save that stored its target path in the level would be
    // noticed.
    level.fileName = "Other.txt";
    const Level before = level;

    ASSERT_TRUE(saveTo(level, dir.file("Test.txt")).saved);

    EXPECT_TRUE(sameLevel(level, before));
}

TEST(LevelSave, RunningOutOfRoomPartWayLeavesTheOldFileByteForByte)
{
    const TinyDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason();
    const std::string path = disk.file("Test.txt");
    const std::string oldText = "2,1\nold\ntiles.png\nBlock,4,4,t,f:Empty,0,0,f,f:\n";
    writeFile(path, oldText);
    // Makes sure the old file really fitted on the disk; otherwise the comparison after the failed
    // save would prove nothing.
    ASSERT_EQ(readFile(path), oldText);
    // About 250 kB of text for a 64 kB disk.
    Level big = sampleLevel(200, 90);

    const SaveResult result = saveTo(big, path);

    EXPECT_FALSE(result.saved);
    // The line every failed save prints, and why this one failed.
    EXPECT_EQ(result.output, "Could not save file to '" + path + "'\nReason: No space left on device\n");
    // The old file can only survive if the new text goes somewhere else first and replaces it once
    // complete.
    EXPECT_EQ(readFile(path), oldText);
    EXPECT_EQ(namesIn(disk.path()), std::set<std::string>{"Test.txt"}) << "the temporary file is removed";

    // The failed save gave its room back: a small one fits again.
    const Level small = sampleLevel();
    EXPECT_TRUE(saveTo(small, path).saved);
    EXPECT_EQ(readFile(path), textOf(small));
}
