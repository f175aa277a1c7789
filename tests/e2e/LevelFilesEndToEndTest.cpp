// New level, Open and Save As in the real game, driven by real keys in its
// dialogs: a level made 120 x 30 on a tileset, painted and saved, reads
// back as that; another level opened and saved under a new name; Save As
// never writes the open file without a name it is given and a yes to
// replacing it; and a level saved into another folder by the mouse keeps
// its tiles there.

#include "e2e/GameFixture.h"

#include "game/BitmapText.h"

#include <X11/keysym.h>

#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

namespace {
// A dialog's background, which nothing else in the window is.
bool showsADialog(const sf::Image& shot)
{
    return boxOfColour(shot, dialogBackground).has_value();
}
}

class LevelFilesEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        provideFont();
    }

    void start(std::vector<std::string> arguments = {})
    {
        GameSession::Options options;
        options.arguments = std::move(arguments);
        ASSERT_NO_FATAL_FAILURE(startGame(options));
    }

    // Taps the key and waits for its dialog to show.
    void openDialog(unsigned long keysym, std::initializer_list<unsigned long> modifiers)
    {
        session->tapKey(keysym, modifiers);
        ASSERT_TRUE(waitForPicture(showsADialog)) << "no dialog showed";
    }

    void expectNoDialog()
    {
        EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return !showsADialog(shot); })) << "the dialog stayed";
    }
};

TEST_F(LevelFilesEndToEndTest, ANewLevelOf120By30PaintedAndSavedReadsBackAsThat)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Step mode holds the player where the new level puts it, and the view with it.
    session->tapKey(XK_y);
    ASSERT_NO_FATAL_FAILURE(openDialog(XK_l, {XK_Control_L}));
    // The width's field has the keys; each field takes its number whole.
    typeText("120");
    session->tapKey(XK_Tab);
    session->tapKey(XK_BackSpace);
    session->tapKey(XK_BackSpace);
    typeText("30");
    session->tapKey(XK_Tab);
    typeText("Wide");
    const size_t made = mark();
    session->tapKey(XK_Return);
    expectLine("New level Wide.txt: 120 x 30 cells on tiles.png, made in the file by Control+S", made);
    ASSERT_NO_FATAL_FAILURE(expectNoDialog());
    EXPECT_FALSE(std::filesystem::exists(folder.file("Wide.txt"))) << "made before its first save";

    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t saving = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Wide.txt", saving);

    Level saved;
    ASSERT_TRUE(saved.load(folder.file("Wide.txt")));
    EXPECT_EQ(saved.width, 120);
    EXPECT_EQ(saved.height, 30);
    EXPECT_EQ(saved.tilesetFileName, "tiles.png");
    for (int y = 0; y < saved.height; ++y)
        for (int x = 0; x < saved.width; ++x)
            ASSERT_EQ(saved.getBlock(x, y).name, x == paintX && y == paintY ? "Block" : "Empty") << x << "," << y;
    EXPECT_EQ(readFile(folder.file("Test.txt")), levelText(level)) << "the level left was written";
}

TEST_F(LevelFilesEndToEndTest, AnotherLevelOpenedIsSavedAsANewName)
{
    Level other = makeTestLevel();
    other.setBlock(7, 3, LevelBlock("Block", 4, 4, true, false));
    other.infoLine = "The other one";
    writeFile(folder.file("other.txt"), levelText(other));
    ASSERT_NO_FATAL_FAILURE(start());

    // Typed at once, before the dialog shows: its field has the keys from the start.
    session->tapKey(XK_o, {XK_Control_L});
    typeText("other.txt");
    const size_t opening = mark();
    session->tapKey(XK_Return);
    expectLine("Opened other.txt: 20 x 15 cells", opening);
    ASSERT_NO_FATAL_FAILURE(expectNoDialog());
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return tileMismatches(shot, tileset, 7, 3, editorTileX, editorTileY) == 0;
    })) << "the other level's block does not show";

    ASSERT_NO_FATAL_FAILURE(openDialog(XK_s, {XK_Control_L, XK_Shift_L}));
    // The name starts as the level's own; typed over whole.
    session->tapKey(XK_a, {XK_Control_L});
    typeText("Copy");
    const size_t saving = mark();
    session->tapKey(XK_Return);
    expectLine("Saved level to Copy.txt", saving);
    EXPECT_EQ(readFile(folder.file("Copy.txt")), levelText(other));

    // From then on Control+S saves to the new name.
    ASSERT_NO_FATAL_FAILURE(expectNoDialog());
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t again = mark();
    session->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Copy.txt", again);
    EXPECT_NE(readFile(folder.file("Copy.txt")), levelText(other));
    EXPECT_EQ(readFile(folder.file("other.txt")), levelText(other));
}

TEST_F(LevelFilesEndToEndTest, SaveAsNeverWritesTheOpenFileWithoutANameAndAYes)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const std::string before = readFile(folder.file("Test.txt"));

    // Escape: nothing is saved.
    ASSERT_NO_FATAL_FAILURE(openDialog(XK_s, {XK_Control_L, XK_Shift_L}));
    session->tapKey(XK_Escape);
    ASSERT_NO_FATAL_FAILURE(expectNoDialog());
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(readFile(folder.file("Test.txt")), before);

    // The rest sent at once, as a script or a quick hand sends keys: what
    // comes after the Escape that closes the dialog opens it again.
    ASSERT_NO_FATAL_FAILURE(openDialog(XK_s, {XK_Control_L, XK_Shift_L}));
    session->tapKey(XK_Escape);
    session->tapKey(XK_s, {XK_Control_L, XK_Shift_L});
    // An empty name is refused, and Enter then does nothing.
    session->tapKey(XK_a, {XK_Control_L});
    session->tapKey(XK_BackSpace);
    session->tapKey(XK_Return);
    // The level's own name asks before it replaces the file; Escape says no.
    typeText("Test");
    session->tapKey(XK_Return);
    session->tapKey(XK_Escape);
    // Asked again, a yes replaces it: the one save of the whole run.
    const size_t saving = mark();
    session->tapKey(XK_Return);
    session->tapKey(XK_Return);
    expectLine("Saved level to Test.txt", saving);
    ASSERT_NO_FATAL_FAILURE(expectNoDialog());
    EXPECT_EQ(countOf(session->output(), "Saved level to"), 1) << session->output();
    EXPECT_NE(readFile(folder.file("Test.txt")), before);
    EXPECT_NE(readFile(folder.file("Test.txt")).find("Block,4,4,t,f:"), std::string::npos);
}

// The folder chosen from the dialog's list by clicks, a tap and a held
// one; the tileset is only beside the old level, so the new file names it
// by its path from there, and a game started on the new file shows it.
TEST_F(LevelFilesEndToEndTest, ALevelSavedIntoAnotherFolderKeepsItsTiles)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openDialog(XK_s, {XK_Control_L, XK_Shift_L}));
    constexpr int scale = 2; // the dialogs' text, twice the font's pixels
    const auto clickOn = [&](const std::string& text, bool tap) {
        std::optional<sf::Vector2i> at;
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return (at = findText(shot, font, text, scale, sf::Color::White)).has_value();
        })) << "no " << text;
        const sf::Vector2i size = BitmapText::size(text, scale);
        session->movePointer(at->x + size.x / 2, at->y + size.y / 2);
        clickWherePointed(tap);
    };
    ASSERT_NO_FATAL_FAILURE(clickOn("the level's folder", true));
    ASSERT_NO_FATAL_FAILURE(clickOn("your levels", false));
    const std::string saved = folder.file(".data/quillhop/levels/Test.txt");
    const size_t saving = mark();
    session->tapKey(XK_Return);
    expectLine("Saved level to " + saved, saving);
    EXPECT_NE(session->output().find("its tileset ../../../tiles.png\n", saving), std::string::npos)
        << session->output().substr(saving);
    ASSERT_NO_FATAL_FAILURE(expectNoDialog());
    Level copy;
    ASSERT_TRUE(copy.load(saved));
    EXPECT_EQ(copy.tilesetFileName, "../../../tiles.png");
    EXPECT_EQ(copy.infoLine, level.infoLine);
    const auto showsTheGround = [&](const sf::Image& shot) { return tileMismatches(shot, tileset, 3, 10, 1, 0) == 0; };
    EXPECT_TRUE(waitForPicture(showsTheGround)) << "the tiles went";

    session.reset();
    ASSERT_NO_FATAL_FAILURE(start({saved}));
    EXPECT_TRUE(waitForPicture(showsTheGround)) << "the new file does not find its tiles";
}

}
