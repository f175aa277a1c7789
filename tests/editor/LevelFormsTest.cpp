// The level dialogs' content without a display: which names, sizes and
// lines they take, what they say of the rest, which folders they offer,
// and which files they list.

#include "editor/FormChecks.h"
#include "editor/LevelPlaces.h"
#include "editor/NewLevelForm.h"
#include "editor/OpenForm.h"
#include "editor/SaveAsForm.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// An empty optional means that the name is accepted; otherwise the text is what the dialog says.
// The limit counts the added ".txt": 251 letters and 4 more make 255 bytes, which pass, while 252
// make 256 and are refused.
TEST(FormChecks, ANameIsOneFilesWithinItsLimits)
{
    struct Case {
        std::string name;
        std::optional<std::string> refusal;
    };
    const std::vector<Case> cases = {
        {"Meadow", std::nullopt},
        {"Meadow.txt", std::nullopt},
        {"with space", std::nullopt},
        {"", "Give the level a name"},
        {"levels/Meadow", "A name is one file's, without '/': choose its folder above"},
        {"..", "'..' is a folder's name, not a file's"},
        {".", "'.' is a folder's name, not a file's"},
        {"line\nend", "A name holds no control characters"},
        {std::string(251, 'a'), std::nullopt},
        {std::string(252, 'a'), "A name is at most 255 bytes long, \".txt\" included"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormChecks::nameRefusal(c.name), c.refusal);
    }
    EXPECT_EQ(FormChecks::levelFileName("Meadow"), "Meadow.txt");
    EXPECT_EQ(FormChecks::levelFileName("Meadow.txt"), "Meadow.txt");
    // Just an ending of ".txt" counts as the extension. One in the middle of the name does not, so
    // this name gets another.
    EXPECT_EQ(FormChecks::levelFileName("Meadow.txt.bak"), "Meadow.txt.bak.txt");
}

// Two refusals share the work: text of up to five digits is read as a number and told its range,
// so 99999 is named in the message. Six digits or more, a sign, a space or a letter get the
// general message, which keeps huge input from being converted.
TEST(FormChecks, ASideIsAWholeNumberFrom1To4096)
{
    struct Case {
        std::string text;
        std::optional<std::string> refusal;
    };
    const std::string notANumber = "The width is a whole number from 1 to 4096 (cells)";
    const std::vector<Case> cases = {
        {"1", std::nullopt},
        {"120", std::nullopt},
        {"4096", std::nullopt},
        {"0", "The width is from 1 to 4096 cells, not 0"},
        {"4097", "The width is from 1 to 4096 cells, not 4097"},
        {"99999", "The width is from 1 to 4096 cells, not 99999"},
        {"100000", notANumber},
        {"99999999999", notANumber},
        {"", notANumber},
        {"-5", notANumber},
        {"12a", notANumber},
        {" 12", notANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormChecks::sideRefusal(c.text, "width"), c.refusal);
    }
    EXPECT_EQ(FormChecks::side("120"), 120);
    // The conversion does not check the range: 0 comes back as 0, so sideRefusal has to be asked
    // before the number is used.
    EXPECT_EQ(FormChecks::side("0"), 0);
}

TEST(FormChecks, ALineOfTheHeaderHoldsNoLineEnd)
{
    // Commas are allowed, because this text has a header line to itself; a line end would push the
    // header's later lines out of place.
    EXPECT_EQ(FormChecks::lineRefusal("A meadow, and gaps", "info line"), std::nullopt);
    EXPECT_EQ(FormChecks::lineRefusal("two\nlines", "info line"),
        "The info line is one line, without control characters");
    EXPECT_EQ(FormChecks::lineRefusal("cr\r", "info line").has_value(), true);
}

class LevelFormsInAFolder : public ::testing::Test {
protected:
    // Builds two of the three folders that places() names. "mine" is left out, so a test that
    // needs it has to create it. The pictures are empty files, which is enough because the tests
    // look at their names alone.
    void SetUp() override
    {
        std::filesystem::create_directories(dir.file("own"));
        std::filesystem::create_directories(dir.file("installed"));
        writeFile(dir.file("own/Meadow.txt"), "120,30\ninfo\ntiles.png\n");
        writeFile(dir.file("own/Cave.txt"), "3,2\n\ncave.png\n");
        // Ends in .txt but has no width,height header, so the list of levels must leave it out.
        writeFile(dir.file("own/notes.txt"), "just words\n");
        writeFile(dir.file("own/tiles.png"), "");
        writeFile(dir.file("own/player.png"), "");
        writeFile(dir.file("own/font.png"), "");
        writeFile(dir.file("installed/tiles.png"), "");
        writeFile(dir.file("installed/rocks.png"), "");
        writeFile(dir.file("installed/icon-16.png"), "");
        writeFile(dir.file("installed/Test.txt"), "20,15\n\ntiles.png\n");
    }

    // The arguments are the current level's file, the player's own folder and the installed one;
    // the level's folder is taken from the first.
    LevelPlaces places() const
    {
        return LevelPlaces(dir.file("own/Meadow.txt"), dir.file("mine"), dir.file("installed"));
    }

    TempDir dir;
};

// Meadow.txt is written before Cave.txt in SetUp, yet Cave.txt is expected first: the list is
// sorted by name. The label adds the place in brackets, while name and path stay bare.
TEST_F(LevelFormsInAFolder, TheLevelsListedAreLevelFilesByNameAndPlace)
{
    const std::vector<LevelPlaces::File> levels = LevelPlaces::levelsIn({"the level's folder", dir.file("own")});
    ASSERT_EQ(levels.size(), 2u) << "a text file that is no level is listed";
    EXPECT_EQ(levels[0].label, "Cave.txt (the level's folder)");
    EXPECT_EQ(levels[0].path, dir.file("own") + "/Cave.txt");
    EXPECT_EQ(levels[1].name, "Meadow.txt");
}

TEST_F(LevelFormsInAFolder, SavingOffersTheLevelsOwnFolderFirstAndEachFolderOnce)
{
    std::filesystem::create_directories(dir.file("mine"));
    const std::vector<LevelPlaces::Place> toSave = places().toSave();
    ASSERT_GE(toSave.size(), 2u);
    EXPECT_EQ(toSave[0].folder, dir.file("own"));
    EXPECT_EQ(toSave[1].folder, dir.file("mine"));
    // "Test.txt" has no folder part, so its folder is the current one, the same as ".". The two
    // must come out as one place, and the empty installed folder adds none.
    const LevelPlaces inHere("Test.txt", ".", "");
    EXPECT_EQ(inHere.toSave().size(), 1u) << "the current folder offered twice";
}

TEST_F(LevelFormsInAFolder, TilesetsAreThePicturesBesideTheLevelThenTheInstalledOnesItLacks)
{
    std::vector<std::string> labels;
    for (const LevelPlaces::File& file : places().tilesetsFor(dir.file("own")))
        labels.push_back(file.label);
    // The installed tiles.png is dropped because the level's folder has a picture of that name,
    // which leaves rocks.png. The player, font and icon pictures are not offered as tilesets.
    EXPECT_EQ(labels, (std::vector<std::string>{"tiles.png (beside the level)", "rocks.png (installed)"}));
}

TEST_F(LevelFormsInAFolder, ANewLevelNeverTakesTheNameOfAFileThere)
{
    NewLevelForm form(places());
    form.width = "120";
    form.height = "30";
    form.name = "Meadow";
    // The name typed has no ".txt"; the form adds it before it looks in the folder, so "Meadow"
    // meets the existing Meadow.txt.
    EXPECT_EQ(form.refusal(), "'Meadow.txt' is in the level's folder already: open it, or give another name");
    form.name = "Wide";
    EXPECT_EQ(form.refusal(), std::nullopt);
    EXPECT_EQ(form.path(), dir.file("own") + "/Wide.txt");
    EXPECT_EQ(form.columns(), 120);
    EXPECT_EQ(form.rows(), 30);
    // No tileset was chosen: the form starts with the first one offered, the picture beside the
    // level.
    EXPECT_EQ(form.tilesetName(), "tiles.png");
    form.height = "0";
    EXPECT_EQ(form.refusal(), "The height is from 1 to 4096 cells, not 0");
}

// An existing file is no refusal here, unlike in the new level's form: refusal() stays empty and
// replaces() tells the caller to ask first. Both follow the name as it is edited, so "Copy" needs
// no question and an empty name is refused.
TEST_F(LevelFormsInAFolder, SaveAsAsksBeforeItReplacesAFile)
{
    SaveAsForm form(places(), dir.file("own/Meadow.txt"));
    EXPECT_EQ(form.name, "Meadow.txt");
    EXPECT_EQ(form.refusal(), std::nullopt);
    EXPECT_TRUE(form.replaces());
    EXPECT_EQ(form.replaceQuestion(), "'Meadow.txt' is in the level's folder already. Replace it?");
    form.name = "Copy";
    EXPECT_FALSE(form.replaces());
    EXPECT_EQ(form.path(), dir.file("own") + "/Copy.txt");
    form.name = "";
    EXPECT_EQ(form.refusal(), "Give the level a name");
}

TEST_F(LevelFormsInAFolder, OpenTakesALevelChosenOrAPathThatIsAFile)
{
    OpenForm form({{"the level's folder", dir.file("own")}});
    EXPECT_EQ(form.refusal(), "Choose a level, or type its path");
    // The list is sorted and counts from 0, so 1 is Meadow.txt, after Cave.txt.
    form.chosen = 1;
    EXPECT_EQ(form.refusal(), std::nullopt);
    EXPECT_EQ(form.path(), dir.file("own") + "/Meadow.txt");
    // A typed path goes before the chosen level: chosen is still 1, yet the refusal is about the
    // typed file.
    form.typed = dir.file("own/none.txt");
    EXPECT_EQ(form.refusal(), "There is no level file '" + dir.file("own/none.txt") + "'");
    form.typed = dir.file("own");
    EXPECT_EQ(form.refusal(), "'" + dir.file("own") + "' is a folder: type the level file's path");
}

}
