/*
 * Checks GuardedFile against real files, links, pipes and folders laid out in a scratch folder.
 * The larger tests are tables: each case arranges the disk, one GuardedFile call runs on it, and
 * the refusal text is compared word for word, an empty text meaning success. Kept files, named
 * files and the game's own folders are tested apart because links are treated differently for
 * each. Cases that give something to another user need root and are otherwise skipped with a
 * printed note, so a run as an ordinary user covers less.
 */
#include "framework/GuardedFile.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Someone else, for files a user may find in their folders; only root can
// give a file away.
constexpr uid_t nobody = 65534;

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type and leaves the permission, set-id and sticky bits, so the result compares directly with a
// value such as 0700.
mode_t modeOf(const std::string& path)
{
    // The keyword is needed because stat also names a function. The braces zero the struct, so
    // after a failed lstat, which EXPECT only records, the function returns 0 and not leftover
    // memory.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// What may stand where the game keeps a file, and what it makes of it: a
// pipe or a device is never waited on, a link is never followed, and a file
// too large is refused before it is read.
TEST(GuardedFile, AKeptFileOpensOnlyAsARegularFileOfTheUsersInAFolderOfTheirs)
{
    // Each arrange starts with an empty folder "own" already there. The missing flag is checked
    // apart from the refusal: an absent file has both a refusal text and missing set, while a link
    // or a pipe has only the text.
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> arrange; // the file is "own/kept"
        std::string refusal;                          // empty: it opens
        bool missing = false;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"a regular file", [](const TempDir& dir) { writeFile(dir.file("own/kept"), "grid=on\n"); }, ""},
        {"no file", [](const TempDir&) {}, "No such file or directory", true},
        {"no folder", [](const TempDir& dir) { fs::remove(dir.file("own")); }, "No such file or directory", true},
        {"a link to a file elsewhere",
            [](const TempDir& dir) {
                // The target is an ordinary small file that would open by itself, so only the link
                // can be the cause of the refusal.
                writeFile(dir.file("elsewhere"), "x");
                fs::create_symlink(dir.file("elsewhere"), dir.file("own/kept"));
            },
            "it is a symbolic link"},
        {"a link to a device", [](const TempDir& dir) { fs::create_symlink("/dev/zero", dir.file("own/kept")); },
            "it is a symbolic link"},
        {"a pipe", [](const TempDir& dir) { ASSERT_EQ(::mkfifo(dir.file("own/kept").c_str(), 0600), 0); },
            "it is no regular file"},
        {"a folder", [](const TempDir& dir) { fs::create_directory(dir.file("own/kept")); },
            "it is no regular file"},
        {"a file over the cap", [](const TempDir& dir) { writeFile(dir.file("own/kept"), std::string(101, 'x')); },
            "it is larger than 100 bytes"},
        {"its folder a link",
            [](const TempDir& dir) {
                // The real folder has to go before a link can take its name; fs::remove manages
                // that because the folder is still empty.
                fs::remove(dir.file("own"));
                fs::create_directory(dir.file("elsewhere"));
                writeFile(dir.file("elsewhere/kept"), "x");
                fs::create_symlink(dir.file("elsewhere"), dir.file("own"));
            },
            "its folder is a symbolic link"},
        {"another user's file",
            [](const TempDir& dir) {
                // Only the file changes hands here, its folder staying the user's; the next case
                // does the reverse, so each ownership check is tried alone.
                writeFile(dir.file("own/kept"), "x");
                ASSERT_EQ(::chown(dir.file("own/kept").c_str(), nobody, nobody), 0);
            },
            "it belongs to another user", false, true},
        {"another user's folder",
            [](const TempDir& dir) {
                writeFile(dir.file("own/kept"), "x");
                ASSERT_EQ(::chown(dir.file("own").c_str(), nobody, nobody), 0);
            },
            "its folder belongs to another user", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves on to the next case instead of using GTEST_SKIP, which would leave the whole test
        // and lose the remaining cases.
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "Skipped \"" << c.what << "\": only root may give a file to another user" << std::endl;
            continue;
        }
        // Both directions matter for the pipe: a plain blocking open of a pipe waits for the other
        // end whether it reads or writes, so a lost guard would hang the test here. The scratch
        // folder is made inside the loop, so appending never meets what the reading pass left.
        for (const int flags : {O_RDONLY, O_WRONLY | O_APPEND}) {
            SCOPED_TRACE(flags == O_RDONLY ? "reading" : "appending");
            TempDir dir;
            fs::create_directory(dir.file("own"));
            // An ASSERT inside the lambda leaves only the lambda. This wrapper carries the failure
            // out and ends the test before an incomplete arrangement is judged.
            ASSERT_NO_FATAL_FAILURE(c.arrange(dir));

            // The cap is 100 bytes, so the case that writes 101 is over it by a single byte.
            const GuardedFile::Opened opened = GuardedFile::openKept(dir.file("own/kept"), flags, 100);

            EXPECT_EQ(opened.isOpen(), c.refusal.empty());
            EXPECT_EQ(opened.refusal(), c.refusal);
            EXPECT_EQ(opened.missing(), c.missing);
            // Only the case whose folder is a link makes this file. Its text must still be "x",
            // which shows that the refused open neither emptied nor changed the file behind the
            // link.
            if (fs::exists(dir.file("elsewhere/kept"))) {
                EXPECT_EQ(readFile(dir.file("elsewhere/kept")), "x");
            }
        }
    }
}

// The cap is inclusive: 100 bytes pass a cap of 100 and fail a cap of 99. One refusal string
// serves all three calls on purpose, to show what each call leaves in it.
TEST(GuardedFile, AKeptFileIsReadWholeUpToItsCap)
{
    TempDir dir;
    std::string refusal;
    writeFile(dir.file("kept"), std::string(100, 'x'));
    EXPECT_EQ(GuardedFile::readKept(dir.file("kept"), 100, refusal), std::string(100, 'x'));
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(GuardedFile::readKept(dir.file("kept"), 99, refusal), std::nullopt);
    EXPECT_EQ(refusal, "it is larger than 99 bytes");
    // The string still holds the text about 99 bytes from the call before, so readKept has to
    // clear it. This differs from openKept, whose refusal for a missing file is the system's
    // message.
    EXPECT_EQ(GuardedFile::readKept(dir.file("missing"), 99, refusal), std::nullopt);
    EXPECT_EQ(refusal, "") << "a missing file is no refusal";
}

// A level is the user's choice, wherever its links lead; only what is no
// regular file is refused, and at once.
TEST(GuardedFile, ANamedFileIsFollowedThroughLinksButOpensOnlyAsARegularFile)
{
    TempDir dir;
    writeFile(dir.file("level.txt"), "1,1\n");
    // The target is relative, so it is resolved from the link's own folder and not from the
    // directory the test runs in.
    fs::create_symlink("level.txt", dir.file("link.txt"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    fs::create_symlink("pipe.txt", dir.file("link-to-pipe.txt"));
    struct Case {
        const char* name;
        std::string refusal;
    };
    // The name "." leads to the scratch folder itself and so stands for a directory.
    for (const Case& c : {Case{"level.txt", ""}, Case{"link.txt", ""}, Case{"pipe.txt", "it is no regular file"},
             Case{"link-to-pipe.txt", "it is no regular file"}, Case{".", "it is no regular file"}}) {
        SCOPED_TRACE(c.name);
        const GuardedFile::Opened opened = GuardedFile::openNamed(dir.file(c.name));
        EXPECT_EQ(opened.isOpen(), c.refusal.empty());
        EXPECT_EQ(opened.refusal(), c.refusal);
        if (opened.isOpen()) {
            // "1,1\n" is four bytes. Through link.txt the size must be the file's as well; the
            // link's own length would be 9, that of the text "level.txt".
            EXPECT_EQ(opened.size(), 4);
        }
    }
}

// The game's own folders are made private, and one that is a link or
// another user's is refused; the user's folders above them are the user's
// to arrange, links and all.
TEST(GuardedFile, TheGamesOwnFoldersAreMadePrivateAndALinkedOneIsRefused)
{
    // The quillhopMode is the mode expected of the middle folder after a success; a refused case
    // ends before modes are compared. The records folder has no such field because it must come
    // out as 0700 in each successful case.
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> arrange; // the folder is "state/quillhop/records"
        std::string refusal;                          // with "@" for the scratch folder's path
        mode_t quillhopMode = 0700;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"nothing there yet", [](const TempDir&) {}, ""},
        {"folders open to all",
            [](const TempDir& dir) {
                // The modes are set with chmod afterwards because those given at creation are cut
                // down by the process's umask.
                fs::create_directories(dir.file("state/quillhop/records"));
                ::chmod(dir.file("state/quillhop").c_str(), 0755);
                ::chmod(dir.file("state/quillhop/records").c_str(), 0777);
            },
            ""},
        {"a folder the user made read-only keeps its bits but the group's and others'",
            [](const TempDir& dir) {
                // Bits are only taken away, never added: 0555 without the group's and others' bits
                // is 0500, so the owner's missing write bit stays missing. The records folder
                // exists beforehand, so nothing has to be created inside the read-only one.
                fs::create_directories(dir.file("state/quillhop/records"));
                ::chmod(dir.file("state/quillhop").c_str(), 0555);
            },
            "", 0500},
        {"the user's state folder a link",
            [](const TempDir& dir) {
                fs::create_directory(dir.file("elsewhere"));
                fs::create_symlink(dir.file("elsewhere"), dir.file("state"));
            },
            ""},
        {"the game's folder a link",
            [](const TempDir& dir) {
                fs::create_directories(dir.file("elsewhere/records"));
                fs::create_directory(dir.file("state"));
                fs::create_symlink(dir.file("elsewhere"), dir.file("state/quillhop"));
            },
            "the folder '@/state/quillhop' is a symbolic link"},
        {"the records folder a link",
            [](const TempDir& dir) {
                fs::create_directories(dir.file("state/quillhop"));
                fs::create_directory(dir.file("elsewhere"));
                fs::create_symlink(dir.file("elsewhere"), dir.file("state/quillhop/records"));
            },
            "the folder '@/state/quillhop/records' is a symbolic link"},
        {"a file where the folder goes",
            [](const TempDir& dir) {
                fs::create_directories(dir.file("state"));
                writeFile(dir.file("state/quillhop"), "");
            },
            "the folder '@/state/quillhop' is no folder"},
        {"another user's folder",
            [](const TempDir& dir) {
                fs::create_directories(dir.file("state/quillhop"));
                ASSERT_EQ(::chown(dir.file("state/quillhop").c_str(), nobody, nobody), 0);
            },
            "the folder '@/state/quillhop' belongs to another user", 0755, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "Skipped \"" << c.what << "\": only root may give a folder to another user" << std::endl;
            continue;
        }
        TempDir dir;
        ASSERT_NO_FATAL_FAILURE(c.arrange(dir));
        // The scratch path is known only once TempDir exists, so the table holds "@" and the real
        // path is put in here.
        std::string refusal = c.refusal;
        if (const auto at = refusal.find('@'); at != std::string::npos)
            refusal.replace(at, 1, dir.path());

        // The 2 covers the last two folders of the path, quillhop and records. That is why a link
        // at "state" passes while a link at either of those is refused.
        EXPECT_EQ(GuardedFile::prepareFolder(dir.file("state/quillhop/records"), 2), refusal);

        if (!c.refusal.empty()) {
            EXPECT_FALSE(fs::exists(dir.file("elsewhere/records/records"))) << "made a folder through the link";
            continue;
        }
        EXPECT_TRUE(fs::is_directory(dir.file("state/quillhop/records")));
        EXPECT_EQ(modeOf(dir.file("state/quillhop")), c.quillhopMode);
        EXPECT_EQ(modeOf(dir.file("state/quillhop/records")), mode_t{0700});
        ::chmod(dir.file("state/quillhop").c_str(), 0700); // for the scratch folder to go
    }
}

} // namespace
