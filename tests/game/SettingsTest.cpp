/*
 * Reads the settings from small files and writes them back, with the grid's switch as the setting
 * under test.
 */
#include "game/Settings.h"

#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(Settings, AFileOfNameValueLinesReadsBackAndWhatItDoesNotKnowIsLeftOut)
{
    TempDir folder;
    struct Case {
        const char* what;
        std::string text;
        bool grid;
    };
    // A value that is neither on nor off is passed over, and the last line counts even without a
    // line feed at its end.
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
    // A missing file is no error: it reads as an empty one does, with the grid off.
    EXPECT_FALSE(Settings::read(folder.file("missing")).showGrid);
}

TEST(Settings, AreWrittenMakingTheFolderAndSayWhyWhenTheyCannotBe)
{
    TempDir folder;
    Settings settings;
    settings.showGrid = true;
    // Neither config nor quillhop exists yet, so write has to make both folders.
    const std::string file = folder.file("config/quillhop/settings");
    EXPECT_TRUE(settings.write(file));
    EXPECT_EQ(readFile(file), "grid=on\n");
    EXPECT_TRUE(Settings::read(file).showGrid);

    // A plain file stands where the folder would have to be, so the write fails whatever the
    // user's permissions are.
    writeFile(folder.file("not-a-folder"), "");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(settings.write(folder.file("not-a-folder/settings")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Could not save the settings to '" + folder.file("not-a-folder/settings") + "'\n");
}

} // namespace
