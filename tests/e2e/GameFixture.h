#pragma once

// What every end-to-end check of the game shares: a small level and pictures
// of known colours, written into a fresh folder; the game started on them
// under its own X server (a GameSession); and the ways to wait on what the
// window shows and what the game prints.

#include "harness/GameSession.h"
#include "harness/ScreenReading.h"
#include "level/Level.h"
#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

using namespace ScreenReading;

constexpr int cellSize = Level::tileSize;
constexpr int columns = 20;
constexpr int rows = 15;
const sf::Color sky(101, 156, 239);
const sf::Color playerColour(250, 20, 200);

// The player starts at (100, 100) and lands on the ground of row 10 (y 320);
// its 16 x 16 picture is drawn one pixel above its box.
const sf::IntRect playerStartPicture(100, 99, 16, 16);
const sf::IntRect playerOnGroundPicture(100, 303, 16, 16);

// The editor's block, as the game paints it.
constexpr int editorTileX = 4;
constexpr int editorTileY = 4;

// The cell that the editing checks paint: empty, off the player's way.
constexpr int paintX = 5;
constexpr int paintY = 6;

// Every tileset picture has its own colour and a dark notch in its top-left
// corner, so a picture drawn from the wrong place of the tileset, or shifted,
// does not pass for the right one.
sf::Color tileColour(int tileX, int tileY);
sf::Image makeTileset();

// The level of the checks: ground along row 10, dirt below it, and a few
// blocks of other pictures above it. The top row stays empty for the sliding tile.
Level makeTestLevel();

// The level file, written here rather than by the game's own writer, so that
// what the game loads does not depend on the code under test.
std::string levelText(const Level& level);

// Draws `picture` over `scene` with its top-left corner at `topLeft`, blended
// as the game blends it; what falls outside the scene is left out.
void drawPicture(sf::Image& scene, const sf::Image& picture, sf::Vector2i topLeft);

// The whole level as the game draws it at zoom 1, without the player: the
// picture that the window shows a part of.
sf::Image levelPicture(const Level& level, const sf::Image& tileset);

inline std::optional<sf::IntRect> findPlayer(const sf::Image& shot)
{
    return boxOfColour(shot, playerColour);
}

// The ghost's picture (the player's, half see-through over the sky): its
// box, when the window shows it whole.
std::optional<sf::IntRect> ghostIn(const sf::Image& shot);

inline bool isSky(const sf::Image& shot, const sf::IntRect& area)
{
    return allOfColour(shot, area, sky);
}

// What the view shows beyond the level's edges once it has been zoomed or
// dragged: a darker shade than the sky.
const sf::Color beyondTheLevel(61, 94, 143);

inline bool isBeyondTheLevel(const sf::Image& shot, const sf::IntRect& area)
{
    return allOfColour(shot, area, beyondTheLevel);
}

// The dialogs' and panels' background, opaque.
const sf::Color dialogBackground(15, 15, 15);

int countOf(const std::string& text, const std::string& piece);

// Whether the window shows `text` in the game's pixel font (`font`, its
// glyph picture) with its top-left at `origin`, each font pixel `scale`
// wide: `colour` exactly where the glyphs have their pixels.
bool showsTextAt(const sf::Image& shot, const sf::Image& font, const std::string& text, sf::Vector2i origin,
    int scale, sf::Color colour);
// Where the window shows `text` so, the topmost and then leftmost; none when it does not.
std::optional<sf::Vector2i> findText(const sf::Image& shot, const sf::Image& font, const std::string& text,
    int scale, sf::Color colour);

// The game binary under test (QUILLHOP_BINARY); empty when it is not named.
std::string gameBinary();

// The game running under its own X server, in a folder of its own.
class GameFixture : public testing::Test {
protected:
    void TearDown() override;

    // The level, its tileset and the player picture, in the game's folder.
    void prepareFolder();
    // Starts the game on the folder and waits for its first frame. The
    // folder is the fixture's, and so is the program unless `options` names
    // one that starts the game itself (runuser, to run it as another user);
    // the rest of `options` (screen size, window manager, arguments) is the check's.
    void startGame(GameSession::Options options = {});

    sf::Image capture() { return session->capture(); }

    // Captures the window until the picture passes `test`; `lastShot` keeps the last one.
    template <typename Test>
    bool waitForPicture(Test&& test, std::chrono::milliseconds timeout = defaultPatience)
    {
        return waitUntil([&] {
            lastShot = capture();
            return lastShot.getSize() != sf::Vector2u(0, 0) && test(lastShot);
        }, timeout);
    }

    std::optional<int> slidingTileLeft(const sf::Image& shot) const
    {
        return ScreenReading::slidingTileLeft(shot, slidingTile);
    }

    // Returns once the game has run at least `count` more updates, told by the
    // sliding tile, which moves one pixel per update.
    void waitForUpdates(int count);

    // Returns once the game has handled every input sent so far and run an
    // update after it, told by the frame-rate command's line: key events are
    // handled in order, and an update follows the events of its iteration.
    // Needs no tileset, unlike waitForUpdates.
    void syncWithGame();

    void waitForPlayerAt(const sf::IntRect& where);
    // Holds the key until the player's picture has run `pixels` from where it
    // is (to the left when negative), then releases it; false when it never
    // got there. `lastShot` shows it there.
    bool runPlayer(unsigned long keysym, int pixels);

    // Where the game's next output will start.
    size_t mark() { return session->mark(); }
    void expectLine(const std::string& line, size_t from);

    // The game reads the cursor before the buttons in its update, so a press
    // that follows a move at once could meet the old cursor position: the
    // move is only done once an update has begun after it.
    void pointAt(int x, int y);
    void pointAtCell(int cellX, int cellY)
    {
        pointAt(cellX * cellSize + cellSize / 2, cellY * cellSize + cellSize / 2);
    }

    // Holds the left button over the cell until the editor's block shows there.
    void paintBlock(int cellX, int cellY);

    // Holds the left button and drags it along row `cellY` from `fromX` to
    // `toX`, waiting at each cell for the brush's line (`linePrefix` and the
    // cell, printed once or on every update): one stroke.
    void dragStroke(int fromX, int toX, int cellY, const std::string& linePrefix = "Platform added at: ");

    std::string savedLevelText() { return readFile(folder.file("Test.txt")); }

    // The game's pixel font in its folder, for the checks of its text and
    // dialogs; `font` is its glyph picture.
    void provideFont();
    // Types `text` (letters, digits, '.', '/', '_', '-') key by key, each a tap.
    void typeText(const std::string& text);
    // Clicks the left button at the window pixel: a tap (press and release
    // sent together), or held for a frame or more.
    void clickAt(sf::Vector2i at, bool tap);
    // The same where the pointer is: under a dialog, which places a click
    // where it was made, with no update to wait for.
    void clickWherePointed(bool tap);

    TempDir folder;
    Level level = makeTestLevel();
    sf::Image tileset = makeTileset();
    sf::Image slidingTile = tilePicture(tileset, slidingTileX, slidingTileY);
    sf::Image font;
    std::unique_ptr<GameSession> session;
    sf::Image lastShot;
    bool slidingTileShown = true; // false without a tileset: no counting updates by it
};

// The game on the whole folder, started before each check.
class GameEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        ASSERT_NO_FATAL_FAILURE(startGame());
    }
};

}
