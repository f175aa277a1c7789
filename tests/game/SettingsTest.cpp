#include "game/Settings.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    EXPECT_FALSE(Settings::read(folder.file("missing")).showGrid);
}

TEST(Settings, AreWrittenMakingTheFolderAndSayWhyWhenTheyCannotBe)
{
    TempDir folder;
    Settings settings;
    settings.showGrid = true;
    const std::string file = folder.file("config/quillhop/settings");
    EXPECT_TRUE(settings.write(file));
    EXPECT_EQ(readFile(file), "grid=on\n");
    EXPECT_TRUE(Settings::read(file).showGrid);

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
             writeFile(elsewhere, "grid=on\n");
             std::filesystem::create_symlink(elsewhere, file);
         }, "it is a symbolic link"},
        {"a pipe", [](const std::string& file, const std::string&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
            "it is no regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        std::filesystem::create_directory(folder.file("quillhop"));
        const std::string file = folder.file("quillhop/settings");
        ASSERT_NO_FATAL_FAILURE(c.arrange(file, folder.file("elsewhere")));

        testing::internal::CaptureStdout();
        EXPECT_FALSE(Settings::read(file).showGrid);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "The settings in '" + file + "' are not read: " + c.why + "\n");

        Settings settings;
        settings.showGrid = true;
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
