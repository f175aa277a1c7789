/*
 * Checks how the settings are read from lines of name=value, written back, and kept at their
 * defaults when a file is missing or is not a plain one. Reading gives a Settings whatever it
 * meets, while writing returns whether it worked and prints the reason when it did not. The tests
 * work on files in temporary folders, and compare the printed lines word for word.
 */
#include "game/Settings.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

TEST(Settings, AFileOfNameValueLinesReadsBackAndWhatItDoesNotKnowIsLeftOut)
{
    TempDir folder;
    struct Case {
        const char* what;
        std::string text;
        bool grid;
    };
    // Later lines override earlier ones, and the last line counts even without a line feed, as in
    // the case of unknown lines, whose final grid=on is still read.
    const std::vector<Case> cases = {
        {"on", "grid=on\n", true},
        {"off", "grid=off\n", false},
        {"a line end of a carriage return and a line feed", "grid=on\r\n", true},
        {"the last line wins", "grid=on\ngrid=off\n", false},
        {"unknown lines and values", "# settings\nsound=loud\ngrid=maybe\ngrid=on", true},
        {"an empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(folder.file("settings"), c.text);
        EXPECT_EQ(Settings::read(folder.file("settings")).showGrid, c.grid);
    }
    // A missing file is no error: it gives the defaults, with the grid off.
    EXPECT_FALSE(Settings::read(folder.file("missing")).showGrid);
}

// The window's size and whether it was maximised: read back as written, a
// size that is no size left out, and nothing of either written for a
// window never resized, so such a game's file is the grid's line alone.
TEST(Settings, TheWindowsSizeAndMaximisedStateReadBackAndAreWrittenOnlyOnceThereAreAny)
{
    TempDir folder;
    struct Case {
        const char* what;
        std::string text;
        std::optional<sf::Vector2u> size;
        bool maximized;
    };
    // A side may be 1 to 16384, so 16384x1 is kept and 16385x600 dropped. The three lines with a
    // sign or a space are each wrong in one way only, so accepting any of them would give a size
    // and fail the case. The long number has twenty digits, more than 64 bits can hold, and must
    // be refused rather than wrapped round to some size.
    const std::vector<Case> cases = {
        {"a size", "grid=off\nwindow=1280x800\n", sf::Vector2u(1280, 800), false},
        {"maximised", "grid=on\nwindow=900x600\nmaximized=on\n", sf::Vector2u(900, 600), true},
        {"maximised at the first size", "maximized=on\n", std::nullopt, true},
        {"the largest side", "window=16384x1\n", sf::Vector2u(16384, 1), false},
        {"past the largest side", "window=16385x600\n", std::nullopt, false},
        {"a side of none", "window=0x600\n", std::nullopt, false},
        {"no height", "window=900x\n", std::nullopt, false},
        {"signs and spaces", "window=+900x600\nwindow= 900x600\nwindow=900x600 \n", std::nullopt, false},
        {"a number too long", "window=99999999999999999999x600\n", std::nullopt, false},
        {"the last one wins", "window=900x600\nwindow=800x500\nmaximized=on\nmaximized=off\n", sf::Vector2u(800, 500),
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(folder.file("settings"), c.text);
        const Settings read = Settings::read(folder.file("settings"));
        EXPECT_EQ(read.windowSize, c.size);
        EXPECT_EQ(read.maximized, c.maximized);
        // What was read is written and read again, so a size that was refused must stay absent and
        // a good one must survive. Without the ASSERT a failed write would leave the file of the
        // case before to be compared.
        ASSERT_TRUE(read.write(folder.file("again")));
        const Settings again = Settings::read(folder.file("again"));
        EXPECT_EQ(again.windowSize, c.size);
        EXPECT_EQ(again.maximized, c.maximized);
    }
    EXPECT_EQ(Settings().text(), "grid=off\n");
    // With everything set, the lines come in a fixed order: the grid, the window, the maximised
    // state.
    Settings kept;
    kept.showGrid = true;
    kept.windowSize = sf::Vector2u(1280, 800);
    kept.maximized = true;
    EXPECT_EQ(kept.text(), "grid=on\nwindow=1280x800\nmaximized=on\n");
}

TEST(Settings, AreWrittenMakingTheFolderAndSayWhyWhenTheyCannotBe)
{
    TempDir folder;
    Settings settings;
    settings.showGrid = true;
    // Neither config nor the folder within it exists yet, so the write has two levels to make.
    const std::string file = folder.file("config/quillhop/settings");
    EXPECT_TRUE(settings.write(file));
    EXPECT_EQ(readFile(file), "grid=on\n");
    EXPECT_TRUE(Settings::read(file).showGrid);

    // A plain file where the folder should be, so the folder can be neither used nor made.
    writeFile(folder.file("not-a-folder"), "");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(settings.write(folder.file("not-a-folder/settings")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Could not save the settings to '" + folder.file("not-a-folder/settings") + "'\nReason: the folder '"
            + folder.file("not-a-folder") + "' is no folder\n");
}

// A link in the settings' place is not followed, for reading or writing,
// and a pipe there is not waited on: either is left where it is, with a line
// saying why, and the settings are the defaults.
TEST(Settings, ALinkOrAPipeInTheirPlaceIsLeftAsItIsWithALineSayingWhy)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&, const std::string&)> arrange; // the file, one elsewhere
        std::string why;
    };
    const Case cases[] = {
        {"a link", [](const std::string& file, const std::string& elsewhere) {
             // The target says grid=on, the opposite of the default, so a read that followed the
             // link would show itself by turning the grid on.
             writeFile(elsewhere, "grid=on\n");
             std::filesystem::create_symlink(elsewhere, file);
         }, "it is a symbolic link"},
        {"a pipe", [](const std::string& file, const std::string&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
            "it is no regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, as a link or a pipe left from the one before would stand in
        // the way of making the next.
        TempDir folder;
        std::filesystem::create_directory(folder.file("quillhop"));
        const std::string file = folder.file("quillhop/settings");
        // A failed ASSERT inside arrange only leaves arrange; this wrapper ends the test too,
        // before it reads a file that was never set up.
        ASSERT_NO_FATAL_FAILURE(c.arrange(file, folder.file("elsewhere")));

        // Opening a pipe for reading normally blocks until something opens it for writing, and
        // nothing here does, so a read that did not check the kind of file first would hang the
        // test.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Settings::read(file).showGrid);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "The settings in '" + file + "' are not read: " + c.why + "\n");

        Settings settings;
        settings.showGrid = true;
        // The capture is started anew for the write, since fetching the text ended the one for the
        // read; each line is thus checked on its own.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(settings.write(file));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not save the settings to '" + file + "'\nReason: " + c.why + "\n");
        if (std::filesystem::exists(folder.file("elsewhere"))) {
            EXPECT_EQ(readFile(folder.file("elsewhere")), "grid=on\n") << "written through the link";
        }
    }
}

} // namespace
