#include "level/DurableFile.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The real system calls, each noted by what it was done to, and any one of
// them made to fail on request; the file system sees the same as in a real
// replacement up to the failure.
class RecordingCalls : public DurableFile::Calls {
public:
    std::vector<std::string> calls;
    std::string failing; // the name of a call to fail, as noted below
    int error = EIO;     // the errno it fails with

    int makeTemporary(std::string& pattern) override
    {
        if (fails("make temporary"))
            return -1;
        temporaryDescriptor = Calls::makeTemporary(pattern);
        temporaryPath = pattern;
        return temporaryDescriptor;
    }
    ssize_t write(int descriptor, const char* data, std::size_t size) override
    {
        if (fails("write " + nameOf(descriptor)))
            return -1;
        return Calls::write(descriptor, data, size);
    }
    int changeMode(int descriptor, mode_t mode) override
    {
        return fails("change mode " + nameOf(descriptor)) ? -1 : Calls::changeMode(descriptor, mode);
    }
    int sync(int descriptor) override
    {
        return fails("sync " + nameOf(descriptor)) ? -1 : Calls::sync(descriptor);
    }
    int close(int descriptor) override
    {
        const std::string name = nameOf(descriptor);
        // A number is free for reuse once closed: the folder may well get the temporary's.
        if (descriptor == temporaryDescriptor)
            temporaryDescriptor = -1;
        if (descriptor == folderDescriptor)
            folderDescriptor = -1;
        const int result = Calls::close(descriptor); // closed even when reported as failed
        return fails("close " + name) ? -1 : result;
    }
    int rename(const std::string& from, const std::string& to) override
    {
        return fails("rename " + nameOfPath(from)) ? -1 : Calls::rename(from, to);
    }
    int unlink(const std::string& path) override
    {
        return fails("unlink " + nameOfPath(path)) ? -1 : Calls::unlink(path);
    }
    int openFolder(const std::string& path) override
    {
        if (fails("open folder"))
            return -1;
        folderDescriptor = Calls::openFolder(path);
        return folderDescriptor;
    }

protected:
    bool fails(const std::string& call)
    {
        calls.push_back(call);
        if (call != failing)
            return false;
        errno = error;
        return true;
    }
    virtual std::string nameOf(int descriptor) const
    {
        if (descriptor == temporaryDescriptor)
            return "temporary";
        return descriptor == folderDescriptor ? "folder" : "other";
    }
    std::string nameOfPath(const std::string& path) const { return path == temporaryPath ? "temporary" : "other"; }

private:
    int temporaryDescriptor = -1;
    int folderDescriptor = -1;
    std::string temporaryPath;
};

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

const std::vector<std::string> wholeReplacement = {"make temporary", "write temporary", "change mode temporary",
    "sync temporary", "close temporary", "rename temporary", "open folder", "sync folder", "close folder"};
}

TEST(DurableFile, WritesAndSyncsTheTemporaryFileBeforeTheRenameAndSyncsTheFolderAfter)
{
    TempDir dir;
    const std::string target = dir.file("Test.txt");
    writeFile(target, "old");
    RecordingCalls calls;

    EXPECT_TRUE(DurableFile(target, calls).replace("new bytes"));

    EXPECT_EQ(calls.calls, wholeReplacement);
    EXPECT_EQ(readFile(target), "new bytes");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"Test.txt"});
}

// Up to the rename, any failure fails the replacement, keeps the old file
// and removes the temporary one. A failed fsync in particular: renaming a
// file that may not be on disk could leave a short file after a power cut.
TEST(DurableFile, AFailureUpToTheRenameFailsAndLeavesTheOldFileAlone)
{
    for (const std::string failing :
        {"make temporary", "write temporary", "change mode temporary", "sync temporary", "close temporary",
            "rename temporary"}) {
        TempDir dir;
        const std::string target = dir.file("Test.txt");
        writeFile(target, "old");
        RecordingCalls calls;
        calls.failing = failing;

        EXPECT_FALSE(DurableFile(target, calls).replace("new bytes")) << failing;

        EXPECT_EQ(readFile(target), "old") << failing;
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"Test.txt"}) << failing;
        EXPECT_EQ(calls.calls.back(), failing == "make temporary" ? failing : "unlink temporary") << failing;
        if (failing == "sync temporary") {
            EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "rename temporary"), 0);
        }
    }
}

// Once renamed the new file is in place: a folder that can't be synced is
// no reason to report the replacement as failed.
TEST(DurableFile, AFolderThatCannotBeSyncedStillCountsAsReplaced)
{
    for (const std::string failing : {"open folder", "sync folder"}) {
        TempDir dir;
        const std::string target = dir.file("Test.txt");
        RecordingCalls calls;
        calls.failing = failing;

        EXPECT_TRUE(DurableFile(target, calls).replace("new bytes")) << failing;
        EXPECT_EQ(readFile(target), "new bytes") << failing;
    }
}

TEST(DurableFile, AWriterThatThrowsLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    const std::string target = dir.file("Test.txt");
    writeFile(target, "old");
    const DurableFile file(target);

    EXPECT_THROW(file.replace([](std::ostream& out) {
        out << "half of it";
        throw std::bad_alloc();
    }),
        std::bad_alloc);

    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"Test.txt"});
}

TEST(DurableFile, AWriterLargerThanItsBufferArrivesWhole)
{
    TempDir dir;
    const std::string target = dir.file("big");
    std::string bytes;
    for (int i = 0; bytes.size() < (3u << 20); ++i)
        bytes += std::to_string(i) + '\n';

    EXPECT_TRUE(DurableFile(target).replace(bytes));

    EXPECT_EQ(readFile(target), bytes);
}

namespace {

namespace fs = std::filesystem;

// Also notes the calls that the write probe, the in-place write and the
// owner add, what the temporary file was named, what it was renamed to and
// which folder was synced; its writes can stop short or be interrupted, as
// real ones may.
class WatchingCalls : public RecordingCalls {
public:
    std::size_t mostPerWrite = std::numeric_limits<std::size_t>::max();
    bool interruptEveryOtherWrite = false;
    int refusedOwnerChanges = 0; // the first ones fail with EPERM, as for a user who may not give them
    std::string temporaryMade;
    std::string renamedTo;
    std::string folderOpened;
    std::vector<std::pair<uid_t, gid_t>> ownersGiven;

    int makeTemporary(std::string& pattern) override
    {
        const int descriptor = RecordingCalls::makeTemporary(pattern);
        temporaryMade = pattern;
        return descriptor;
    }
    ssize_t write(int descriptor, const char* data, std::size_t size) override
    {
        if (interruptEveryOtherWrite && writes++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return RecordingCalls::write(descriptor, data, std::min(size, mostPerWrite));
    }
    int close(int descriptor) override
    {
        const int result = RecordingCalls::close(descriptor);
        if (descriptor == inPlaceDescriptor)
            inPlaceDescriptor = -1;
        return result;
    }
    int rename(const std::string& from, const std::string& to) override
    {
        renamedTo = to;
        return RecordingCalls::rename(from, to);
    }
    int openFolder(const std::string& path) override
    {
        folderOpened = path;
        return RecordingCalls::openFolder(path);
    }
    int probeWriting(const std::string& path) override
    {
        return fails("probe writing") ? -1 : Calls::probeWriting(path);
    }
    int openForWriting(const std::string& path) override
    {
        if (fails("open for writing"))
            return -1;
        inPlaceDescriptor = Calls::openForWriting(path);
        return inPlaceDescriptor;
    }
    int truncate(int descriptor, off_t length) override
    {
        return fails("truncate " + nameOf(descriptor)) ? -1 : Calls::truncate(descriptor, length);
    }
    int changeOwner(int descriptor, uid_t owner, gid_t group) override
    {
        ownersGiven.emplace_back(owner, group);
        if (fails("change owner " + nameOf(descriptor)))
            return -1;
        if (refusedOwnerChanges-- > 0) {
            errno = EPERM;
            return -1;
        }
        return Calls::changeOwner(descriptor, owner, group);
    }

protected:
    std::string nameOf(int descriptor) const override
    {
        return descriptor == inPlaceDescriptor ? "in place" : RecordingCalls::nameOf(descriptor);
    }

private:
    int writes = 0;
    int inPlaceDescriptor = -1;
};

// Makes a folder the working one for a while, for names given without a folder.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder) : previous(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolderScope() { fs::current_path(previous); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    fs::path previous;
};

struct stat statusOf(const std::string& path)
{
    struct stat result {};
    EXPECT_EQ(::lstat(path.c_str(), &result), 0) << path;
    return result;
}

// Distinct bytes all the way, so that any piece written twice or left out shows.
const std::string newBytes = "1,1\nnew level, its bytes all different: abcdefghijklmnopqrstuvwxyz 0123456789\n";

// The calls of a save written in place, from the probe on.
const std::vector<std::string> inPlaceWrite = {"probe writing", "make temporary", "open for writing",
    "truncate in place", "write in place", "sync in place", "close in place"};
}

// A write may take fewer bytes than it was given, or none when a signal
// comes first: the rest goes on from where it stopped, beside the file and in place alike.
TEST(DurableFile, AWriteThatStopsShortOrIsInterruptedIsCarriedOnAndTheFileArrivesWhole)
{
    struct Case {
        const char* what;
        std::size_t mostPerWrite;
        bool interrupted;
    };
    const Case cases[] = {
        {"short writes", 7, false},
        {"interrupted writes", std::numeric_limits<std::size_t>::max(), true},
        {"short and interrupted writes", 5, true},
    };
    for (const Case& c : cases) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (inPlace ? ", in place" : ", beside the file"));
            TempDir dir;
            const std::string target = dir.file("Test.txt");
            writeFile(target, "old");
            WatchingCalls calls;
            calls.mostPerWrite = c.mostPerWrite;
            calls.interruptEveryOtherWrite = c.interrupted;
            if (inPlace) {
                calls.failing = "make temporary";
                calls.error = EACCES;
            }

            EXPECT_TRUE(DurableFile(target, calls).replace(newBytes));

            EXPECT_EQ(readFile(target), newBytes);
        }
    }
}

// The rename is made durable by syncing the folder it happened in, also
// when the name has no folder of its own (the game's default, "Test.txt"),
// and for a link, the folder of the file it leads to.
TEST(DurableFile, TheFolderSyncedAfterTheRenameIsTheOneTheFileIsIn)
{
    struct Case {
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"Test.txt", "."},
        {"levels/Test.txt", "levels"},
        {"Linked.txt", "project"}, // a link to project/Test.txt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const CurrentFolderScope scope(dir.path());
        fs::create_directory("levels");
        fs::create_directory("project");
        writeFile("project/Test.txt", "old");
        fs::create_symlink("project/Test.txt", "Linked.txt");
        WatchingCalls calls;

        EXPECT_TRUE(DurableFile(c.name, calls).replace(newBytes));

        EXPECT_EQ(calls.folderOpened, c.folder);
        EXPECT_EQ(calls.calls.back(), "close folder");
        EXPECT_EQ(calls.calls.end()[-2], "sync folder");
    }
}

// A level kept elsewhere and linked in: the file the links lead to is
// replaced, from a temporary file beside it, and every link stays as it was.
TEST(DurableFile, ASymbolicLinkIsFollowedToItsFileWhichIsReplacedBesideItAndTheLinksStay)
{
    struct Link {
        const char* name; // in the game's folder, or the folder given
        const char* leadsTo;
    };
    struct Case {
        const char* what;
        std::vector<Link> links; // the first is the name saved to
    };
    const Case cases[] = {
        {"one link", {{"game/Test.txt", "../project/Test.txt"}}},
        {"an absolute link", {{"game/Test.txt", "@/project/Test.txt"}}},
        {"a chain of links, relative and absolute",
            {{"game/Test.txt", "../links/first"}, {"links/first", "second"}, {"links/second", "@/project/Test.txt"}}},
        {"a link to a link in the same folder", {{"project/Test.txt.link", "Test.txt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const char* folder : {"game", "links", "project"})
            fs::create_directory(dir.file(folder));
        const std::string level = dir.file("project/Test.txt");
        writeFile(level, "old");
        ASSERT_EQ(::chmod(level.c_str(), 0640), 0);
        std::vector<std::pair<std::string, std::string>> links;
        for (const Link& link : c.links) {
            std::string leadsTo = link.leadsTo;
            if (leadsTo[0] == '@')
                leadsTo = dir.path() + leadsTo.substr(1);
            fs::create_symlink(leadsTo, dir.file(link.name));
            links.emplace_back(dir.file(link.name), leadsTo);
        }
        WatchingCalls calls;

        EXPECT_TRUE(DurableFile(links.front().first, calls).replace(newBytes));

        EXPECT_EQ(readFile(level), newBytes);
        for (const auto& [name, leadsTo] : links) {
            EXPECT_TRUE(fs::is_symlink(name)) << name;
            EXPECT_EQ(fs::read_symlink(name).string(), leadsTo) << name;
        }
        EXPECT_EQ(fs::canonical(fs::path(calls.temporaryMade).parent_path()), fs::canonical(dir.file("project")));
        EXPECT_EQ(fs::canonical(calls.renamedTo), fs::canonical(level));
        EXPECT_EQ(statusOf(level).st_mode & 07777, mode_t{0640}) << "the file's bits, not the link's";
        const auto linksInProject = std::count_if(c.links.begin(), c.links.end(),
            [](const Link& link) { return std::string(link.name).rfind("project/", 0) == 0; });
        EXPECT_EQ(filesIn(dir.file("project")).size(), 1u + linksInProject) << "a temporary file was left";
    }
}

// Opening a dangling link for writing would make a file wherever it
// points, which nobody chose as a level: the save is refused before it
// tries anything, and nothing is made.
TEST(DurableFile, ALinkThatLeadsNowhereIsRefusedAndNothingIsMade)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links; // the first is the name saved to
    };
    const Case cases[] = {
        {"a dangling link", {{"Test.txt", "missing.txt"}}},
        {"a chain that ends nowhere", {{"Test.txt", "next"}, {"next", "missing.txt"}}},
        {"a loop", {{"Test.txt", "next"}, {"next", "Test.txt"}}},
        {"a link to itself", {{"Test.txt", "Test.txt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const auto& [name, leadsTo] : c.links)
            fs::create_symlink(leadsTo, dir.file(name));
        const std::vector<std::string> before = filesIn(dir.path());
        WatchingCalls calls;

        EXPECT_FALSE(DurableFile(dir.file(c.links.front().first), calls).replace(newBytes));

        EXPECT_EQ(calls.calls, std::vector<std::string>{}) << "tried to write";
        EXPECT_EQ(filesIn(dir.path()), before);
        for (const auto& [name, leadsTo] : c.links)
            EXPECT_EQ(fs::read_symlink(dir.file(name)).string(), leadsTo);
    }
}

// A chain as long as the system itself follows (40 links, as opening the
// name would) leads to its file; one link more is a loop to the system, and
// the save is refused as one.
TEST(DurableFile, AsManyLinksAsTheSystemFollowsAreFollowedAndOneMoreIsRefused)
{
    struct Case {
        int links;
        bool saved;
    };
    for (const Case c : {Case{40, true}, Case{41, false}}) {
        SCOPED_TRACE(std::to_string(c.links) + " links");
        TempDir dir;
        const std::string level = dir.file("level.txt");
        writeFile(level, "old");
        std::string next = "level.txt";
        for (int link = c.links; link > 0; --link) {
            const std::string name = "link-" + std::to_string(link);
            fs::create_symlink(next, dir.file(name));
            next = name;
        }
        std::ifstream opened(dir.file(next));
        EXPECT_EQ(opened.is_open(), c.saved) << "the system follows a chain of this length otherwise";
        WatchingCalls calls;

        EXPECT_EQ(DurableFile(dir.file(next), calls).replace(newBytes), c.saved);

        EXPECT_EQ(readFile(level), c.saved ? newBytes : "old");
        EXPECT_EQ(filesIn(dir.path()).size(), static_cast<std::size_t>(c.links) + 1) << "a file was left or made";
    }
}

// A file the game keeps for its player is its own: one that is missing is
// made for the user alone, and a link, a pipe or someone else's file in its
// place is left as it is, never written through.
TEST(DurableFile, AKeptFileIsReplacedOnlyWhereItIsTheUsersOwnRegularFile)
{
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> arrange; // the file is "kept"
        std::string failure;                          // empty: replaced
        mode_t mode = 0;                              // the replacement's
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"no file yet", [](const TempDir&) {}, "", 0600},
        {"a file of the user's", [](const TempDir& dir) {
             writeFile(dir.file("kept"), "old");
             ::chmod(dir.file("kept").c_str(), 0640);
         }, "", 0640},
        {"a link to a file elsewhere", [](const TempDir& dir) {
             writeFile(dir.file("elsewhere"), "old");
             fs::create_symlink(dir.file("elsewhere"), dir.file("kept"));
         }, "it is a symbolic link"},
        {"a link to nothing", [](const TempDir& dir) { fs::create_symlink(dir.file("elsewhere"), dir.file("kept")); },
            "it is a symbolic link"},
        {"a pipe", [](const TempDir& dir) { ASSERT_EQ(::mkfifo(dir.file("kept").c_str(), 0600), 0); },
            "it is no regular file"},
        {"another user's file", [](const TempDir& dir) {
             writeFile(dir.file("kept"), "old");
             ASSERT_EQ(::chown(dir.file("kept").c_str(), 65534, 65534), 0);
         }, "it belongs to another user", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "Skipped \"" << c.what << "\": only root may give a file to another user" << std::endl;
            continue;
        }
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(c.arrange(dir));
        const std::vector<std::string> before = filesIn(dir.path());
        const DurableFile file = DurableFile::kept(dir.file("kept"));

        EXPECT_EQ(file.replace(newBytes), c.failure.empty());

        EXPECT_EQ(file.failure(), c.failure);
        if (fs::exists(dir.file("elsewhere"))) {
            EXPECT_EQ(readFile(dir.file("elsewhere")), "old") << "written through the link";
        }
        if (!c.failure.empty()) {
            EXPECT_EQ(filesIn(dir.path()), before);
            continue;
        }
        EXPECT_EQ(readFile(dir.file("kept")), newBytes);
        EXPECT_EQ(statusOf(dir.file("kept")).st_mode & 07777, c.mode);
        EXPECT_EQ(filesIn(dir.path()).size(), 1u) << "a temporary file was left";
    }
}

// What a killed save left beside its file is removed by the next save of
// that file: only a temporary file of the game's own naming whose process is
// gone and which no one holds (a save going on holds its own), of this user's.
TEST(DurableFile, ASaveRemovesTheTemporaryFilesOfKilledSavesOfItsFileOnly)
{
    // Pretends that some ids belong to no process, and others to a live one.
    class Processes : public WatchingCalls {
    public:
        bool processGone(pid_t pid) override { return pid != 88888; }
    };
    struct Case {
        const char* what;
        std::string name;
        bool removed;
        bool held = false;     // locked by a save going on
        bool link = false;     // a link of that name, to a file elsewhere
        bool another = false;  // another user's
    };
    const Case cases[] = {
        {"a killed save's", "Test.txt.77777.a1B2c3", true},
        {"a save going on under an id of a gone process", "Test.txt.77778.Zz9Zz9", false, true},
        {"a live process's", "Test.txt.88888.a1B2c3", false},
        {"one of another file", "Other.txt.77777.a1B2c3", false},
        {"a name without a process", "Test.txt.a1B2c3", false},
        {"a name of no save's", "Test.txt.0777.a1B2c3", false},
        {"a unique part too short", "Test.txt.77777.a1B2c", false},
        {"a link", "Test.txt.77779.a1B2c3", false, false, true},
        {"another user's", "Test.txt.77780.a1B2c3", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.another && ::geteuid() != 0) {
            std::cout << "Skipped \"" << c.what << "\": only root may give a file to another user" << std::endl;
            continue;
        }
        TempDir dir;
        writeFile(dir.file("Test.txt"), "old");
        const std::string left = dir.file(c.name);
        if (c.link) {
            writeFile(dir.file("elsewhere"), "x");
            fs::create_symlink(dir.file("elsewhere"), left);
        } else {
            writeFile(left, "part of a level");
        }
        if (c.another) {
            ASSERT_EQ(::chown(left.c_str(), 65534, 65534), 0);
        }
        const int holder = ::open(left.c_str(), O_RDONLY | O_CLOEXEC);
        if (c.held) {
            ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        }
        Processes calls;

        EXPECT_TRUE(DurableFile(dir.file("Test.txt"), calls).replace(newBytes));

        ::close(holder);
        EXPECT_EQ(!fs::exists(fs::symlink_status(left)), c.removed);
        EXPECT_EQ(readFile(dir.file("Test.txt")), newBytes);
    }
}

// The file must open for writing as it is (not created, not truncated)
// before anything is made: the system's own answer for this process, so a
// read-only file, a read-only mount or an immutable file is refused as
// opening it would be, and root is let through where opening lets it.
TEST(DurableFile, NothingIsWrittenUnlessTheFileOpensForWritingAsItIs)
{
    struct Case {
        const char* what;
        bool exists;
        int probeError; // 0: the probe succeeds
        std::vector<std::string> firstCalls;
    };
    const Case cases[] = {
        {"a writable file", true, 0, {"probe writing", "make temporary", "write temporary"}},
        {"a new file, which its folder decides", false, 0, {"make temporary", "write temporary"}},
        {"a read-only file", true, EACCES, {"probe writing"}},
        {"a file on a read-only mount", true, EROFS, {"probe writing"}},
        {"an immutable file", true, EPERM, {"probe writing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = dir.file("Test.txt");
        if (c.exists)
            writeFile(target, "old");
        WatchingCalls calls;
        if (c.probeError != 0) {
            calls.failing = "probe writing";
            calls.error = c.probeError;
        }

        EXPECT_EQ(DurableFile(target, calls).replace(newBytes), c.probeError == 0);

        EXPECT_EQ(std::vector<std::string>(calls.calls.begin(),
                      calls.calls.begin() + std::min(calls.calls.size(), c.firstCalls.size())),
            c.firstCalls);
        if (c.probeError != 0) {
            EXPECT_EQ(calls.calls.size(), 1u);
            EXPECT_EQ(readFile(target), "old");
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"Test.txt"});
        }
    }
}

// A folder, a pipe or a device in the level's place is not a level to
// write over: a pipe that a reader holds open would pass the probe, and a
// rename would put a plain file in its place.
TEST(DurableFile, WhatIsNoRegularFileIsLeftAsItIs)
{
    TempDir dir;
    const std::string pipe = dir.file("Test.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string folder = dir.file("Folder.txt");
    fs::create_directory(folder);

    for (const std::string& target : {pipe, folder}) {
        WatchingCalls calls;
        EXPECT_FALSE(DurableFile(target, calls).replace(newBytes)) << target;
        EXPECT_EQ(calls.calls, std::vector<std::string>{}) << target;
    }

    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(filesIn(dir.path()).size(), 2u);
}

// A writable level in a folder this process may not write: no temporary
// file can be made beside it, so it is written in place, as opening it for
// writing would: the same file (its other names see the new level), cut to
// the new length.
TEST(DurableFile, WhereTheFolderRefusesATemporaryFileAWritableFileIsWrittenInPlace)
{
    for (const int refusal : {EACCES, EPERM}) {
        SCOPED_TRACE(refusal);
        TempDir dir;
        const std::string target = dir.file("Test.txt");
        writeFile(target, "an older level, longer than the new one by far: " + std::string(200, '#'));
        fs::create_hard_link(target, dir.file("Other name.txt"));
        const ino_t file = statusOf(target).st_ino;
        WatchingCalls calls;
        calls.failing = "make temporary";
        calls.error = refusal;

        EXPECT_TRUE(DurableFile(target, calls).replace(newBytes));

        EXPECT_EQ(calls.calls, inPlaceWrite);
        EXPECT_EQ(readFile(target), newBytes);
        EXPECT_EQ(statusOf(target).st_ino, file);
        EXPECT_EQ(readFile(dir.file("Other name.txt")), newBytes);
    }
}

// In place, anything that fails before the truncation leaves the old file
// whole; after it the system's own guarantee is all there is, and the
// failure is at least reported. A temporary file refused for another reason
// than the folder's permissions (a full disk) is no reason to write in
// place, nor is a file that is not there yet.
TEST(DurableFile, WhatFailsOnTheWayInPlaceIsReportedAndBeforeTheTruncationKeepsTheOldFile)
{
    struct Case {
        const char* failing;
        int temporaryError;
        bool exists;
        bool oldKept;
    };
    const Case cases[] = {
        {"open for writing", EACCES, true, true},
        {"truncate in place", EACCES, true, true},
        {"write in place", EACCES, true, false},
        {"sync in place", EACCES, true, false},
        {"close in place", EACCES, true, false},
        {"", ENOSPC, true, true},
        {"", EIO, true, true},
        {"", EACCES, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + ", temporary refused with " + std::strerror(c.temporaryError)
            + (c.exists ? "" : ", no file yet"));
        TempDir dir;
        const std::string target = dir.file("Test.txt");
        if (c.exists)
            writeFile(target, "old");
        // The temporary file fails first, then the call of the case.
        class FailingTwice : public WatchingCalls {
        public:
            int temporaryError = 0;
            int makeTemporary(std::string&) override
            {
                calls.push_back("make temporary");
                errno = temporaryError;
                return -1;
            }
        } calls;
        calls.temporaryError = c.temporaryError;
        calls.failing = c.failing;

        EXPECT_FALSE(DurableFile(target, calls).replace(newBytes));

        if (c.exists && c.oldKept) {
            EXPECT_EQ(readFile(target), "old");
        }
        EXPECT_EQ(fs::exists(target), c.exists);
        EXPECT_EQ(filesIn(dir.path()).size(), c.exists ? 1u : 0u);
    }
}

// The whole text is made before the file is cut: a writer that runs out of
// memory part-way leaves the level as it was, in place too.
TEST(DurableFile, AWriterThatThrowsInPlaceLeavesTheOldFile)
{
    TempDir dir;
    const std::string target = dir.file("Test.txt");
    writeFile(target, "old");
    WatchingCalls calls;
    calls.failing = "make temporary";
    calls.error = EACCES;

    EXPECT_THROW(DurableFile(target, calls).replace([](std::ostream& out) {
        out << "half of it";
        throw std::bad_alloc();
    }),
        std::bad_alloc);

    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "open for writing"), 0);
}

// The new file is given the old one's owner and group before its mode (a
// change of owner clears the set-id bits); where the system refuses the
// owner (a user saving a file of someone else's), the group alone, and where
// it refuses both, the save goes on with what it could keep.
TEST(DurableFile, TheReplacementIsGivenTheOwnerAndGroupWhereItMayBe)
{
    struct Case {
        int refused;
        std::size_t attempts;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 2}}) {
        SCOPED_TRACE(c.refused);
        TempDir dir;
        const std::string target = dir.file("Test.txt");
        writeFile(target, "old");
        const struct stat old = statusOf(target);
        WatchingCalls calls;
        calls.refusedOwnerChanges = c.refused;

        EXPECT_TRUE(DurableFile(target, calls).replace(newBytes));

        std::vector<std::pair<uid_t, gid_t>> expected = {{old.st_uid, old.st_gid}};
        if (c.attempts == 2)
            expected.emplace_back(static_cast<uid_t>(-1), old.st_gid);
        EXPECT_EQ(calls.ownersGiven, expected);
        const auto positionOf = [&calls](const std::string& call) {
            return std::find(calls.calls.begin(), calls.calls.end(), call) - calls.calls.begin();
        };
        EXPECT_LT(positionOf("change owner temporary"), positionOf("change mode temporary"));
        EXPECT_EQ(readFile(target), newBytes);
    }

    // A new file is the saver's, as any new file: nobody's owner to keep.
    TempDir dir;
    WatchingCalls calls;
    EXPECT_TRUE(DurableFile(dir.file("New.txt"), calls).replace(newBytes));
    EXPECT_EQ(calls.ownersGiven.size(), 0u);
}

// Root may give any owner: a user's level saved by root stays the user's,
// with its group and every permission bit, set-id bits included.
TEST(DurableFile, ASaveByRootLeavesAUsersLevelTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give the level an owner other than the one running the test";
    TempDir dir;
    const std::string target = dir.file("Test.txt");
    writeFile(target, "old");
    const uid_t user = 54321;
    const gid_t group = 54322;
    ASSERT_EQ(::chown(target.c_str(), user, group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 06755), 0);

    EXPECT_TRUE(DurableFile(target).replace(newBytes));

    const struct stat now = statusOf(target);
    EXPECT_EQ(now.st_uid, user);
    EXPECT_EQ(now.st_gid, group);
    EXPECT_EQ(now.st_mode & 07777, mode_t{06755});
    EXPECT_EQ(readFile(target), newBytes);
}
