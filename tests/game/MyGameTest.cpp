/*
 * Drives a whole game through its events and updates in a temporary folder, and checks what it
 * prints, what it writes to files and what state it is left in. Key presses go straight in as
 * events, while the mouse is set on a fake input that the next update reads, so an edit shows only
 * after an update. Standard output is captured around each call, because the exact text is part of
 * what is checked. The last test leaves a level while a change to it is still running.
 */
#include "game/MyGameTestSupport.h"
#include "doubles/FakeInput.h"
#include "editor/Brush.h"
#include "editor/Paint.h"
#include "level/CellRect.h"
#include "level/LevelExpectations.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// Control can be set here too, so a release can differ from the command's own key press in nothing
// but its type.
sf::Event keyRelease(sf::Keyboard::Key code, bool control = false)
{
    sf::Event event = keyPress(code, control);
    event.type = sf::Event::KeyReleased;
    return event;
}

// A 3 x 2 level in the file format, with a block of every kind the editor cares about.
const char* const smallLevelFile = "3,2\n"
                                   "Info\n"
                                   "tiles.png\n"
                                   "Empty,0,0,f,f:Block,4,4,t,f:Ledge,1,2,f,t:\n"
                                   "Stone,3,0,t,f:Empty,0,0,f,f:Platform,2,1,f,t:\n";

// The block a left click paints when no other brush was chosen. It equals the second cell of the
// small level file above.
const LevelBlock editorBlock("Block", 4, 4, true, false);

class MyGameTest : public GameInTempDir {
protected:
    FakeInput input;
};

// --- set-up ---------------------------------------------------------------

TEST_F(MyGameTest, LoadContentReadsTestTxtAndBindsTheTileSprite)
{
    writeFile("Test.txt", smallLevelFile);

    CaptureStdout();
    game.loadContent();
    // Nothing on standard output although tiles.png is not in the folder: SFML reports a missing
    // picture on the error stream.
    EXPECT_EQ(GetCapturedStdout(), "");

    ASSERT_EQ(game.level.width, 3);
    ASSERT_EQ(game.level.height, 2);
    EXPECT_EQ(game.level.tilesetFileName, "tiles.png");
    // The cells stand in the file row by row, so 1,0 is the second block of the first line and 2,1
    // the last of the second.
    EXPECT_TRUE(sameBlock(game.level.getBlock(1, 0), editorBlock));
    EXPECT_TRUE(sameBlock(game.level.getBlock(2, 1), LevelBlock("Platform", 2, 1, false, true)));
    // A sprite keeps only a pointer to its texture, so the address is compared: it has to be the
    // game's own tileset, which lives as long as the sprite is drawn.
    EXPECT_EQ(game.tileSprite.getTexture(), &game.tileset);
}

TEST_F(MyGameTest, WithoutTestTxtTheGameCarriesOnAndControlNGivesAGridToEdit)
{
    CaptureStdout();
    game.loadContent();
    EXPECT_EQ(GetCapturedStdout(), "Could not open file 'Test.txt'\n");
    EXPECT_EQ(game.level.width, 0);
    EXPECT_EQ(game.level.height, 0);

    // Without a file the grid is 0 x 0 and no click can hit a cell, so Control+N has to come
    // before the edit. The cursor at 40,40 is then over cell 40 / 32 = 1 in both directions.
    handle(keyPress(sf::Keyboard::N, true));
    pressButton(game, input, sf::Mouse::Left);
    input.moveMouse({40, 40});
    EXPECT_EQ(updateOnce(), "Platform added at: 1,1\n");
    EXPECT_TRUE(sameBlock(game.level.getBlock(1, 1), editorBlock));
}

TEST_F(MyGameTest, InitializePutsAFreshPlayerAtTheStartAndTheSlidingTileAtZero)
{
    // Every value is first moved away from its starting one, or the checks below would also pass
    // if initialize did nothing.
    game.player.setPosition({5, 5});
    game.player.setVelocity({1, 2});
    game.player.stepMode = true;
    game.scrollX = 50;

    CaptureStdout(); // the player's picture is not in the test folder
    game.initialize();
    GetCapturedStdout();

    EXPECT_EQ(game.player.getPosition(), sf::Vector2f(100, 100));
    EXPECT_EQ(game.player.getVelocity(), sf::Vector2f(0, 0));
    EXPECT_FALSE(game.player.stepMode);
    EXPECT_EQ(game.player.getName(), "Player");
    EXPECT_EQ(game.scrollX, 0.f);
}

// --- update ---------------------------------------------------------------

TEST_F(MyGameTest, ABlockPaintedInAnUpdateStopsThePlayerInThatSameUpdate)
{
    setUpLevel(game, [&](Level& level) { level.newLevel(20, 15); });
    game.player = Player(sf::Vector2f(100, 110)); // a real player: the default one has no size
    game.player.setVelocity({0, 6});
    // The cell follows from whole division: 100 / 32 = 3 and 130 / 32 = 4. Its top edge is at y 4
    // * 32 = 128, and the player comes to rest at y 112, 16 above it.
    input.moveMouse({100, 130}); // cell (3, 4), right under the falling player
    pressButton(game, input, sf::Mouse::Left);

    EXPECT_EQ(updateOnce(), "Platform added at: 3,4\n");

    // Had the player moved before the edit, it would be at y 116, inside the new block.
    EXPECT_EQ(game.player.getPosition(), sf::Vector2f(100, 112));
    EXPECT_TRUE(game.player.isOnGround());
}

TEST_F(MyGameTest, SlidingTileRunsFrom0To607AndWrapsOnThe608thUpdate)
{
    CaptureStdout();
    game.initialize();
    GetCapturedStdout();

    float highest = 0;
    for (int update = 1; update <= 607; ++update) {
        game.update();
        // Comparing floats for equality is sound here: whole numbers this small are held exactly,
        // and so are sums of them. The assert stops the loop at the first wrong step instead of
        // repeating the failure hundreds of times.
        ASSERT_EQ(game.scrollX, static_cast<float>(update)) << "after update " << update;
        highest = std::max(highest, game.scrollX);
    }
    // The tile is 32 pixels wide, so at 607 it covers the columns 607 to 638 of a window whose
    // last column is 639.
    EXPECT_EQ(highest, 607.f); // its right edge never passes pixel column 639

    game.update();
    EXPECT_EQ(game.scrollX, 0.f);
    game.update();
    EXPECT_EQ(game.scrollX, 1.f);
}

// --- keyboard commands ----------------------------------------------------

TEST_F(MyGameTest, ControlSWritesTestTxtAndConfirms)
{
    setUpLevel(game, [&](Level& level) {
        level.newLevel(2, 1);
        level.infoLine = "Demo";
        level.tilesetFileName = "tiles.png";
        level.setBlock(1, 0, editorBlock);
    });

    EXPECT_EQ(handle(keyPress(sf::Keyboard::S, true)), "Saved level to Text.txt\n");
    // The size, the info line and the tileset name take one line each, then comes a line for each
    // row of cells, with a colon after every cell, the last one included.
    EXPECT_EQ(readFile("Test.txt"), "2,1\nDemo\ntiles.png\nEmpty,0,0,f,f:Block,4,4,t,f:\n");
}

TEST_F(MyGameTest, AChosenLevelFileIsReadAndSavedThereAndItsTilesetLookedUpBesideIt)
{
    std::filesystem::create_directory("levels");
    writeFile("levels/cave.txt", smallLevelFile);
    game.files = GameFiles::forLevel("levels/cave.txt", "");

    CaptureStdout();
    // SFML writes its messages to the error stream, so that one is captured as well; it is the
    // only place where the path of the tileset can be read.
    testing::internal::CaptureStderr();
    game.loadContent();
    EXPECT_EQ(GetCapturedStdout(), "");
    // SFML's own message names the place the tileset was looked for.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"levels/tiles.png\""), std::string::npos);
    ASSERT_EQ(game.level.width, 3);

    setUpLevel(game, [&](Level& level) { level.setBlock(0, 0, editorBlock); });
    EXPECT_EQ(handle(keyPress(sf::Keyboard::S, true)), "Saved level to levels/cave.txt\n");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the file begins with the text. The first cell is the one just set; the second was a Block in
    // the file already.
    EXPECT_EQ(readFile("levels/cave.txt").rfind("3,2\nInfo\ntiles.png\nBlock,4,4,t,f:Block,4,4,t,f:", 0), 0u);
    // Nothing may be written under the default name once another file was chosen.
    EXPECT_FALSE(std::filesystem::exists("Test.txt"));
}

TEST_F(MyGameTest, AChosenLevelFileThatIsNotThereYetIsMadeByControlS)
{
    game.files = GameFiles::forLevel("new.txt", "");
    CaptureStdout();
    game.loadContent();
    EXPECT_EQ(GetCapturedStdout(), "Could not open file 'new.txt'\n");

    // The failed load left no grid, so a new one is made first; the 20 columns read back below are
    // those of this grid.
    handle(keyPress(sf::Keyboard::N, true));
    EXPECT_EQ(handle(keyPress(sf::Keyboard::S, true)), "Saved level to new.txt\n");
    Level saved;
    // Reading the file with a separate Level shows that it is complete enough to load, not only
    // that it exists.
    ASSERT_TRUE(saved.load("new.txt"));
    EXPECT_EQ(saved.width, 20);
}

TEST_F(MyGameTest, AFailedSavePrintsOnlyTheLevelsOwnMessage)
{
    // A folder of the same name makes opening the file fail without any change to access rights.
    std::filesystem::create_directory("Test.txt"); // a folder can't be opened as the file
    setUpLevel(game, [&](Level& level) { level.newLevel(2, 1); });

    EXPECT_EQ(handle(keyPress(sf::Keyboard::S, true)), "Could not save file to 'Test.txt'\n");
}

TEST_F(MyGameTest, OnlyAKeyPressOfSWithControlSaves)
{
    struct Case {
        const char* what;
        sf::Event event;
        bool saves;
    };
    const std::vector<Case> cases = {
        {"Control+S", keyPress(sf::Keyboard::S, true), true},
        {"Control+Alt+S", keyPress(sf::Keyboard::S, true, false, true), true},
        {"S", keyPress(sf::Keyboard::S), false},
        {"Shift+S", keyPress(sf::Keyboard::S, false, true), false},
        {"release of Control+S", keyRelease(sf::Keyboard::S, true), false},
        // Save As: it asks for a name first (its dialog stays open, so it
        // comes last), and never writes the open file.
        {"Control+Shift+S", keyPress(sf::Keyboard::S, true, true), false},
    };
    setUpLevel(game, [&](Level& level) { level.newLevel(1, 1); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before must be gone, or its existence below would say nothing about
        // this one. Removing a file that is not there is no error.
        std::filesystem::remove("Test.txt");
        const std::string printed = handle(c.event);
        // Save As says only why its dialog cannot show here (no font): nothing of a save.
        if (std::string(c.what) == "Control+Shift+S")
            EXPECT_EQ(printed.find("Saved level"), std::string::npos);
        else
            EXPECT_EQ(printed, c.saves ? "Saved level to Text.txt\n" : "");
        EXPECT_EQ(std::filesystem::exists("Test.txt"), c.saves);
    }
}

TEST_F(MyGameTest, ControlNGivesAnEmpty20By15GridAndLeavesTheRestAlone)
{
    writeFile("Test.txt", smallLevelFile);
    CaptureStdout();
    game.loadContent();
    GetCapturedStdout();
    // Neither the start position nor at rest, so a reset of the player by Control+N would be
    // noticed.
    game.player.setPosition({250, 40});
    game.player.setVelocity({2, 3});

    EXPECT_EQ(handle(keyPress(sf::Keyboard::N, true)), "Created new level\n");

    ASSERT_EQ(game.level.width, 20);
    ASSERT_EQ(game.level.height, 15);
    // The two numbers name a cell to leave out of the check; -1,-1 is no cell of the grid, so here
    // all of them must be empty.
    EXPECT_TRUE(restIsEmpty(game.level, -1, -1));
    EXPECT_EQ(game.level.tilesetFileName, "tiles.png");
    EXPECT_EQ(game.level.infoLine, "Info");
    EXPECT_EQ(game.player.getPosition(), sf::Vector2f(250, 40));
    EXPECT_EQ(game.player.getVelocity(), sf::Vector2f(2, 3));
}

TEST_F(MyGameTest, NWithoutControlDoesNothing)
{
    // The size differs from the 20 x 15 of a new level and one cell is filled, so a new grid would
    // show in both checks.
    setUpLevel(game, [&](Level& level) {
        level.newLevel(3, 2);
        level.setBlock(1, 1, editorBlock);
    });

    for (const sf::Event& event : {keyPress(sf::Keyboard::N), keyPress(sf::Keyboard::N, false, true),
             keyRelease(sf::Keyboard::N, true)}) {
        EXPECT_EQ(handle(event), "");
        EXPECT_EQ(game.level.width, 3);
        EXPECT_TRUE(sameBlock(game.level.getBlock(1, 1), editorBlock));
    }
}

TEST_F(MyGameTest, RResetsOnlyThePlayersPositionAndVelocityWhateverTheModifiers)
{
    for (const sf::Event& event :
        {keyPress(sf::Keyboard::R), keyPress(sf::Keyboard::R, true), keyPress(sf::Keyboard::R, true, true, true)}) {
        // Everything is set again for each event, since the press before has already put the
        // player back at the start.
        setUpLevel(game, [&](Level& level) {
            level.newLevel(3, 2);
            level.setBlock(1, 1, editorBlock);
        });
        game.player.setPosition({250, 40});
        game.player.setVelocity({3, -7});
        // These three are set to true so that a reset which replaced the whole player, and not
        // only its position and velocity, would fail the checks below.
        game.player.facingLeft = true;
        game.player.doubleJumpUsed = true;
        game.player.stepMode = true;

        EXPECT_EQ(handle(event), "");

        EXPECT_EQ(game.player.getPosition(), sf::Vector2f(100, 100));
        EXPECT_EQ(game.player.getVelocity(), sf::Vector2f(0, 0));
        EXPECT_TRUE(game.player.facingLeft);
        EXPECT_TRUE(game.player.doubleJumpUsed);
        EXPECT_TRUE(game.player.stepMode);
        EXPECT_TRUE(sameBlock(game.level.getBlock(1, 1), editorBlock));
    }
}

TEST_F(MyGameTest, YTogglesStepModeOnEveryPress)
{
    EXPECT_EQ(handle(keyPress(sf::Keyboard::Y)), "");
    EXPECT_TRUE(game.player.stepMode);
    handle(keyPress(sf::Keyboard::Y, true)); // modifiers don't matter
    EXPECT_FALSE(game.player.stepMode);
    // Letting the key go must not count, or each full stroke of Y would switch the mode twice and
    // leave it as it was.
    handle(keyRelease(sf::Keyboard::Y));
    EXPECT_FALSE(game.player.stepMode);
}

TEST_F(MyGameTest, FPrintsTheFrameRateInDefaultFloatFormatting)
{
    struct Case {
        float fps;
        const char* line;
    };
    // A stream prints a float with six significant digits and no trailing zeros by default: 1000 /
    // 17 = 58.82352... becomes 58.8235, and 25 has no decimal point. Infinity is printed as inf.
    const std::vector<Case> cases = {
        {62.5f, "Running at 62.5fps\n"},
        {static_cast<float>(1000.0 / 17), "Running at 58.8235fps\n"},
        {25.f, "Running at 25fps\n"},
        {std::numeric_limits<float>::infinity(), "Running at inffps\n"}, // the loop's first iteration
    };
    for (const Case& c : cases) {
        game.fps = c.fps;
        EXPECT_EQ(handle(keyPress(sf::Keyboard::F)), c.line);
        EXPECT_EQ(handle(keyPress(sf::Keyboard::F, true)), c.line);
    }
}

TEST_F(MyGameTest, EveryEventReachesTheGameAndThePlayer)
{
    sf::Event space = keyPress(sf::Keyboard::Space);
    // The jump prints nothing, so the upward velocity checked below is the proof that the event
    // reached the player; y grows downwards, hence the minus.
    EXPECT_EQ(handle(space), "");
    // A fresh player is not standing on anything, so Space is its air jump.
    EXPECT_EQ(game.player.getVelocity().y, -8.f);

    sf::Event closed;
    closed.type = sf::Event::Closed;
    handle(closed);
    EXPECT_TRUE(game.isQuitting());
}

// --- mouse editor ---------------------------------------------------------

TEST_F(MyGameTest, OnlyACursorOverACellOfTheGridEditsIt)
{
    // The cell cx,cy is read only where edits is true; in the other cases the zeros are fillers.
    struct Case {
        int width;
        int height;
        sf::Vector2i cursor;
        bool edits;
        int cx;
        int cy;
    };
    // Cells are 32 pixels wide, so 31 is still column 0, 32 is column 1, and 639,479 is cell
    // 19,14, the last of a 20 x 15 grid. The cursors from -1 to -31 matter because whole division
    // in C++ rounds towards zero: -1 / 32 is 0, which would pass for a cell of the grid.
    const std::vector<Case> cases = {
        {20, 15, {0, 0}, true, 0, 0},
        {20, 15, {31, 31}, true, 0, 0},
        {20, 15, {32, 0}, true, 1, 0},
        {20, 15, {639, 479}, true, 19, 14},
        {20, 15, {640, 10}, false, 0, 0},
        {20, 15, {10, 480}, false, 0, 0},
        // Just left of or above the window, as on the title bar: not column or row 0.
        {20, 15, {-1, 10}, false, 0, 0},
        {20, 15, {-31, 10}, false, 0, 0},
        {20, 15, {-32, 10}, false, 0, 0},
        {20, 15, {10, -1}, false, 0, 0},
        {20, 15, {10, -31}, false, 0, 0},
        {20, 15, {-1, -1}, false, 0, 0},
        {20, 15, {INT_MIN, INT_MIN}, false, 0, 0},
        {20, 15, {INT_MAX, INT_MAX}, false, 0, 0},
        // A grid smaller than the window ends where its cells end.
        {5, 4, {159, 127}, true, 4, 3},
        {5, 4, {160, 10}, false, 0, 0},
        {5, 4, {10, 128}, false, 0, 0},
        {0, 0, {0, 0}, false, 0, 0},
        {0, 0, {10, 10}, false, 0, 0},
    };
    // Both buttons stay down through all the cases, and the cells are painted, not erased: the
    // left one wins when both are held.
    pressButton(game, input, sf::Mouse::Left);
    pressButton(game, input, sf::Mouse::Right);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " grid, cursor " << c.cursor.x << ","
                                          << c.cursor.y);
        // A new grid for each case clears what the last one painted, so the same cell, as in the
        // first two cases, can be painted and reported again.
        setUpLevel(game, [&](Level& level) { level.newLevel(c.width, c.height); });
        input.moveMouse(c.cursor);

        const std::string output = updateOnce();

        if (c.edits) {
            EXPECT_EQ(output, "Platform added at: " + std::to_string(c.cx) + "," + std::to_string(c.cy) + "\n");
            EXPECT_TRUE(sameBlock(game.level.getBlock(c.cx, c.cy), editorBlock));
            // The painted cell is the one left out, so an edit that also touched another cell
            // fails here.
            EXPECT_TRUE(restIsEmpty(game.level, c.cx, c.cy));
        } else {
            EXPECT_EQ(output, ""); // in particular no "Tried to set block outside level"
            EXPECT_TRUE(restIsEmpty(game.level, -1, -1));
        }
    }
}

// A game of levels leaving a level while a change of it runs beside the
// game: the change lands first, so that the edits kept on leaving are all of
// them and none of them lands on the select's or the next level.
TEST_F(MyGameTest, LeavingALevelLandsTheChangeBesideTheGameFirst)
{
    writeFile("levels.txt", "First.txt\n");
    writeFile("First.txt", smallLevelFile);
    game.playThroughLevels({".", "players", ""});
    // This has to be set before the edit below, which is meant to run beside the game and not be
    // finished when the call returns.
    game.document.setBeside({1, false});
    CaptureStdout();
    game.loadContent();
    GetCapturedStdout();
    ASSERT_TRUE(game.levelSelect());
    // The game opens on the level select, so Enter is needed to get into First.txt, the only level
    // listed.
    handle(keyPress(sf::Keyboard::Enter));
    ASSERT_FALSE(game.levelSelect());

    const CellClip crate = Brush().clip();
    CaptureStdout();
    // The change paints the single cell 0,0, which is Empty in the file, so its name tells whether
    // the change has landed.
    game.document.edit(1, Paint::Step::OfItsOwn, [&](const Level&, const LevelDocument::PaintCells& paint) {
        paint(Paint::over(crate, BrushKind::Covers::AllButPlatforms, CellRect{{0, 0}, {1, 1}}));
        return LevelDocument::EditLines("Painted the corner");
    });
    // Guards the test itself: had the change been finished at once, the checks below would pass
    // without trying what they are for.
    ASSERT_TRUE(game.document.progress()) << "the change does not run beside the game";
    GetCapturedStdout();
    std::string cellWhenLeft;
    bool modifiedWhenLeft = false;
    // The state is noted inside the callback, at the moment of leaving, because afterwards the
    // game is back at the select and its level may no longer be this one.
    game.leavingLevel = [&] {
        cellWhenLeft = game.level.getBlock(0, 0).name;
        modifiedWhenLeft = game.document.isModified();
    };
    // Escape comes while the change is still under way, with no update in between that could have
    // landed it.
    handle(keyPress(sf::Keyboard::Escape));
    EXPECT_TRUE(game.levelSelect());
    EXPECT_EQ(cellWhenLeft, "Block");
    EXPECT_TRUE(modifiedWhenLeft);
}

} // namespace
