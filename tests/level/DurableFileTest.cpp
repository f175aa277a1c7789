#include "level/DurableFile.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The real system calls, each noted by what it was done to, and any one of
// them made to fail on request; the file system sees the same as in a real
// replacement up to the failure.
class RecordingCalls : public DurableFile::Calls {
public:
    std::vector<std::string> calls;
    std::string failing; // the name of a call to fail with EIO, as noted below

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

private:
    bool fails(const std::string& call)
    {
        calls.push_back(call);
        if (call != failing)
            return false;
        errno = EIO;
        return true;
    }
    std::string nameOf(int descriptor) const
    {
        if (descriptor == temporaryDescriptor)
            return "temporary";
        return descriptor == folderDescriptor ? "folder" : "other";
    }
    std::string nameOfPath(const std::string& path) const { return path == temporaryPath ? "temporary" : "other"; }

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
