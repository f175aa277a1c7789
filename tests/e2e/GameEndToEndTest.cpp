// The real game in a real X window: each check starts its own X server and the
// game binary in a fresh folder with a small level and pictures of known
// colours, drives it with the keyboard and the mouse as a player would, and
// judges it by what the window shows, what it prints and the files it writes.

#include "harness/ChildProcess.h"
#include "harness/Polling.h"
#include "harness/XClient.h"
#include "harness/XServer.h"
#include "level/Level.h"
#include "level/LevelBlock.h"
#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int cellSize = 32;
constexpr int columns = 20;
constexpr int rows = 15;
const sf::Color sky(101, 156, 239);
const sf::Color playerColour(250, 20, 200);

// Where the harness puts the window: centred on the 800 x 600 screen, with
// room around it to point outside it.
constexpr int windowLeft = 80;
constexpr int windowTop = 60;

// The player starts at (100, 100) and lands on the ground of row 10 (y 320);
// its 16 x 16 picture is drawn one pixel above its box.
const sf::IntRect playerStartPicture(100, 99, 16, 16);
const sf::IntRect playerOnGroundPicture(100, 303, 16, 16);

// The editor's block and the sliding tile, as the game uses them.
constexpr int editorTileX = 4;
constexpr int editorTileY = 4;
constexpr int slidingTileX = 2;
constexpr int slidingTileY = 0;

// The cell that the editing checks paint: empty, off the player's way.
constexpr int paintX = 5;
constexpr int paintY = 6;

// Exact: the sky is a cleared colour and the pictures are drawn unscaled at
// whole pixels, so nothing blends and every pixel keeps its colour.
bool sameColour(sf::Color a, sf::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Every tileset picture has its own colour and a dark notch in its top-left
// corner, so a picture drawn from the wrong place of the tileset, or shifted,
// does not pass for the right one.
sf::Color tileColour(int tileX, int tileY)
{
    return sf::Color(static_cast<sf::Uint8>(30 + 35 * tileX), static_cast<sf::Uint8>(30 + 35 * tileY),
        static_cast<sf::Uint8>(60 + 20 * ((tileX + 2 * tileY) % 5)));
}

sf::Image makeTileset()
{
    constexpr int cells = 6;
    sf::Image tileset;
    tileset.create(cells * cellSize, cells * cellSize, sf::Color::Transparent);
    for (int tileY = 0; tileY < cells; ++tileY) {
        for (int tileX = 0; tileX < cells; ++tileX) {
            if (tileX == 0 && tileY == 0)
                continue; // "no picture"
            const sf::Color colour = tileColour(tileX, tileY);
            const sf::Color notch(colour.r / 2, colour.g / 2, colour.b / 2);
            for (int y = 0; y < cellSize; ++y)
                for (int x = 0; x < cellSize; ++x)
                    tileset.setPixel(static_cast<unsigned>(tileX * cellSize + x),
                        static_cast<unsigned>(tileY * cellSize + y), x < 6 && y < 6 ? notch : colour);
        }
    }
    return tileset;
}

sf::Image makePlayerPicture()
{
    sf::Image picture;
    picture.create(16, 16, playerColour);
    return picture;
}

// The level of the checks: ground along row 10, dirt below it, and a few
// blocks of other pictures above it. The top row stays empty for the sliding tile.
Level makeTestLevel()
{
    Level level;
    level.newLevel(columns, rows);
    level.infoLine = "End-to-end check level";
    level.tilesetFileName = "tiles.png";
    for (int x = 0; x < columns; ++x) {
        level.setBlock(x, 10, LevelBlock("Ground", 1, 0, true, false));
        for (int y = 11; y < rows; ++y)
            level.setBlock(x, y, LevelBlock("Dirt", 1, 1, true, false));
    }
    level.setBlock(15, 6, LevelBlock("Stone", 3, 1, true, false));
    level.setBlock(12, 8, LevelBlock("Platform", 2, 2, false, true));
    level.setBlock(17, 4, LevelBlock("Column", 0, 3, true, false));
    level.setBlock(2, 7, LevelBlock("Invisible", 0, 0, true, false));
    return level;
}

// The level file, written here rather than by the game's own writer, so that
// what the game loads does not depend on the code under test.
std::string levelText(const Level& level)
{
    std::ostringstream text;
    text << level.width << "," << level.height << "\n" << level.infoLine << "\n" << level.tilesetFileName << "\n";
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            text << block.name << "," << block.tileX << "," << block.tileY << "," << (block.solid ? "t" : "f") << ","
                 << (block.platform ? "t" : "f") << ":";
        }
        text << "\n";
    }
    return text.str();
}

std::string gameBinary()
{
    const char* path = std::getenv("QUILLHOP_BINARY");
    return path ? path : "";
}

std::optional<sf::IntRect> findPlayer(const sf::Image& shot)
{
    const sf::Vector2u size = shot.getSize();
    int left = static_cast<int>(size.x), top = static_cast<int>(size.y), right = -1, bottom = -1;
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            if (!sameColour(shot.getPixel(x, y), playerColour))
                continue;
            left = std::min(left, static_cast<int>(x));
            top = std::min(top, static_cast<int>(y));
            right = std::max(right, static_cast<int>(x));
            bottom = std::max(bottom, static_cast<int>(y));
        }
    }
    if (right < 0)
        return std::nullopt;
    return sf::IntRect(left, top, right - left + 1, bottom - top + 1);
}

// Left edge of the sliding tile, found by its colour half-way down the top row.
std::optional<int> slidingTileLeft(const sf::Image& shot)
{
    const sf::Color colour = tileColour(slidingTileX, slidingTileY);
    for (unsigned x = 0; x + cellSize <= shot.getSize().x; ++x) {
        bool whole = true;
        for (unsigned dx = 0; dx < cellSize && whole; ++dx)
            whole = sameColour(shot.getPixel(x + dx, cellSize / 2), colour);
        if (whole)
            return static_cast<int>(x);
    }
    return std::nullopt;
}

// Pixels of the 32 x 32 square at (left, top) of the window that differ from
// the tileset picture (tileX, tileY).
int pictureMismatches(const sf::Image& shot, int left, int top, const sf::Image& tileset, int tileX, int tileY)
{
    int mismatches = 0;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            const sf::Color expected = tileset.getPixel(static_cast<unsigned>(tileX * cellSize + x),
                static_cast<unsigned>(tileY * cellSize + y));
            const sf::Color seen = shot.getPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y));
            mismatches += sameColour(seen, expected) ? 0 : 1;
        }
    }
    return mismatches;
}

int tileMismatches(const sf::Image& shot, const sf::Image& tileset, int cellX, int cellY, int tileX, int tileY)
{
    return pictureMismatches(shot, cellX * cellSize, cellY * cellSize, tileset, tileX, tileY);
}

bool isSky(const sf::Image& shot, const sf::IntRect& area)
{
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (!sameColour(shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), sky))
                return false;
    return true;
}

sf::IntRect cellArea(int cellX, int cellY)
{
    return sf::IntRect(cellX * cellSize, cellY * cellSize, cellSize, cellSize);
}

int countOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Every frame-rate figure the loop can print: 1000 over the whole
// milliseconds of an iteration of at least 16 ms, as the stream writes a float.
std::set<std::string> possibleFrameRates()
{
    std::set<std::string> rates;
    for (int milliseconds = 16; milliseconds <= 5000; ++milliseconds) {
        std::ostringstream text;
        text << static_cast<float>(1000.0 / milliseconds);
        rates.insert(text.str());
    }
    return rates;
}

// The game running under its own X server, in a folder of its own.
class GameFixture : public testing::Test {
protected:
    void TearDown() override
    {
        if (!HasFailure() || !game)
            return;
        // Keep what the window showed and what the game said, for the one who
        // has to find out why.
        const std::string name = std::string("e2e-failure-")
            + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        if (client && window && client->capture(window).saveToFile(name))
            std::cout << "The window at the failure: " << std::filesystem::absolute(name).string() << "\n";
        std::cout << "Game output:\n" << game->output() << "\nGame errors:\n" << game->errors() << "\n";
    }

    // The level, its tileset and the player picture, in the game's folder.
    void prepareFolder()
    {
        writeFile(folder.file("Test.txt"), levelText(level));
        ASSERT_TRUE(tileset.saveToFile(folder.file("tiles.png")));
        ASSERT_TRUE(makePlayerPicture().saveToFile(folder.file("player.png")));
    }

    void startGame()
    {
        ASSERT_FALSE(gameBinary().empty()) << "QUILLHOP_BINARY names no program";
        server = std::make_unique<XServer>(defaultPatience);
        client = std::make_unique<XClient>(server->displayName());
        ChildProcess::Options options;
        options.arguments = {gameBinary()};
        options.workingDirectory = folder.path();
        options.environment = {{"DISPLAY", server->displayName()}};
        game = std::make_unique<ChildProcess>(options);

        const auto found = client->findWindow("Quillhop", defaultPatience);
        ASSERT_TRUE(found) << "no window titled Quillhop; the game printed:\n"
                           << game->output() << "\nand on its error stream:\n" << game->errors();
        window = *found;
        ASSERT_TRUE(client->place(window, windowLeft, windowTop));
        ASSERT_TRUE(client->focus(window));
        // The first frame is there once the sky shows in a cell that nothing covers.
        ASSERT_TRUE(waitForPicture([](const sf::Image& shot) { return isSky(shot, cellArea(8, 3)); }))
            << "the window never showed the sky";
    }

    sf::Image capture() { return client->capture(window); }

    // Captures the window until the picture passes `test`; `lastShot` keeps the last one.
    template <typename Test>
    bool waitForPicture(Test&& test, std::chrono::milliseconds timeout = defaultPatience)
    {
        return waitUntil([&] {
            lastShot = capture();
            return lastShot.getSize() != sf::Vector2u(0, 0) && test(lastShot);
        }, timeout);
    }

    // Returns once the game has run at least `count` more updates, told by the
    // sliding tile, which moves one pixel per update and wraps after 608.
    void waitForUpdates(int count)
    {
        std::optional<int> start;
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return (start = slidingTileLeft(shot)).has_value(); }))
            << "no sliding tile in the top row";
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
            const auto now = slidingTileLeft(shot);
            return now && (*now - *start + 608) % 608 >= count;
        })) << "the sliding tile stopped: the game does not update";
    }

    // Returns once the game has handled every input sent so far and run an
    // update after it, told by the frame-rate command's line: key events are
    // handled in order, and an update follows the events of its iteration.
    // Needs no tileset, unlike waitForUpdates.
    void syncWithGame()
    {
        for (int round = 0; round < 2; ++round) {
            const size_t from = mark();
            client->tapKey(XK_f);
            ASSERT_TRUE(game->waitForOutput("fps\n", defaultPatience, from)) << "the game does not answer F";
        }
    }

    void waitForPlayerAt(const sf::IntRect& where)
    {
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return findPlayer(shot) == where; }))
            << "the player's picture is not at (" << where.left << ", " << where.top << ")";
    }

    // Where the game's next output will start.
    size_t mark() { return game->output().size(); }

    void expectLine(const std::string& line, size_t from)
    {
        EXPECT_TRUE(game->waitForOutput(line + "\n", defaultPatience, from))
            << "expected the line \"" << line << "\"; the game printed:\n" << game->output().substr(from);
    }

    // The game reads the cursor before the buttons in its update, so a press
    // that follows a move at once could meet the old cursor position: the
    // move is only done once an update has begun after it.
    void pointAt(int x, int y)
    {
        client->movePointer(window, x, y);
        if (slidingTileShown)
            waitForUpdates(2);
        else
            syncWithGame();
    }
    void pointAtCell(int cellX, int cellY) { pointAt(cellX * cellSize + cellSize / 2, cellY * cellSize + cellSize / 2); }

    // Holds the left button over the cell until the editor's block shows there.
    void paintBlock(int cellX, int cellY)
    {
        ASSERT_NO_FATAL_FAILURE(pointAtCell(cellX, cellY));
        const std::string line = "Platform added at: " + std::to_string(cellX) + "," + std::to_string(cellY) + "\n";
        const size_t from = mark();
        client->pressButton(1);
        const bool added = game->waitForOutput(line, defaultPatience, from);
        client->releaseButton(1);
        ASSERT_TRUE(added) << "expected the line " << line << "the game printed:\n" << game->output().substr(from);
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return tileMismatches(shot, tileset, cellX, cellY, editorTileX, editorTileY) == 0;
        })) << "the editor's block is not drawn at " << cellX << "," << cellY;
    }

    std::string savedLevelText() { return readFile(folder.file("Test.txt")); }

    TempDir folder;
    Level level = makeTestLevel();
    sf::Image tileset = makeTileset();
    std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> client;
    std::unique_ptr<ChildProcess> game;
    WindowId window = 0;
    sf::Image lastShot;
    bool slidingTileShown = true; // false without a tileset: no counting updates by it
};

class GameEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        ASSERT_NO_FATAL_FAILURE(startGame());
    }
};

TEST_F(GameEndToEndTest, OpensA640By480WindowTitledQuillhop)
{
    EXPECT_EQ(client->title(window), "Quillhop");
    const WindowGeometry where = client->geometry(window);
    EXPECT_EQ(where.width, 640);
    EXPECT_EQ(where.height, 480);
    EXPECT_EQ(capture().getSize(), sf::Vector2u(640, 480));
}

TEST_F(GameEndToEndTest, EveryCellShowsItsTilePictureOrTheSky)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::Image shot = lastShot;
    const auto player = findPlayer(shot);
    ASSERT_TRUE(player);

    // The top row belongs to the sliding tile and the player covers its own
    // cells; every other cell is checked, blocks without a picture included.
    for (int y = 1; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (cellArea(x, y).intersects(*player))
                continue;
            const LevelBlock block = level.getBlock(x, y);
            if (block.tileX == 0 && block.tileY == 0)
                EXPECT_TRUE(isSky(shot, cellArea(x, y))) << "cell " << x << "," << y << " is not all sky";
            else
                EXPECT_EQ(tileMismatches(shot, tileset, x, y, block.tileX, block.tileY), 0)
                    << "cell " << x << "," << y << " does not show tile " << block.tileX << "," << block.tileY;
        }
    }
}

TEST_F(GameEndToEndTest, TheSlidingTileMovesRightAlongTheTopRow)
{
    ASSERT_TRUE(waitForPicture([](const sf::Image& shot) { return slidingTileLeft(shot).has_value(); }));
    const sf::Image first = lastShot;
    const int start = *slidingTileLeft(first);
    // The whole picture, at the very top of the window.
    EXPECT_EQ(pictureMismatches(first, start, 0, tileset, slidingTileX, slidingTileY), 0);

    // It moves on to the right (wrapping to 0 after 607).
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto now = slidingTileLeft(shot);
        return now && (*now - start + 608) % 608 >= 20 && (*now - start + 608) % 608 < 300;
    })) << "the sliding tile did not move on from x " << start;
}

TEST_F(GameEndToEndTest, HoldingRightRunsThePlayerToTheRight)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    client->pressKey(XK_Right);
    const bool ran = waitForPicture([](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        return player && player->left >= playerOnGroundPicture.left + 40;
    });
    client->releaseKey(XK_Right);
    ASSERT_TRUE(ran) << "the player did not run 40 pixels to the right";
    // Released, it slides to a stop on the ground, further right still.
    const int reached = findPlayer(lastShot)->left;
    std::optional<sf::IntRect> previous;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        const bool still = player && previous == player;
        previous = player;
        return still;
    }));
    EXPECT_GE(previous->left, reached);
    EXPECT_EQ(previous->top, playerOnGroundPicture.top);
}

TEST_F(GameEndToEndTest, SpaceMakesThePlayerRiseAndFallBack)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    client->tapKey(XK_space);
    // A ground jump rises about 100 pixels.
    ASSERT_TRUE(waitForPicture([](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        return player && player->top <= playerOnGroundPicture.top - 50;
    })) << "the player did not rise 50 pixels";
    EXPECT_EQ(findPlayer(lastShot)->left, playerOnGroundPicture.left);
    waitForPlayerAt(playerOnGroundPicture);
}

TEST_F(GameEndToEndTest, AHeldLeftButtonPaintsTheEditorsBlock)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    // The neighbours are untouched.
    EXPECT_TRUE(isSky(lastShot, cellArea(paintX - 1, paintY)));
    EXPECT_TRUE(isSky(lastShot, cellArea(paintX + 1, paintY)));
    EXPECT_TRUE(isSky(lastShot, cellArea(paintX, paintY - 1)));
}

TEST_F(GameEndToEndTest, AHeldRightButtonErasesTheBlockOnce)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t from = mark();
    client->pressButton(3);
    expectLine("Block deleted at: " + std::to_string(paintX) + "," + std::to_string(paintY), from);
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return isSky(shot, cellArea(paintX, paintY)); }));
    // Held on, it finds an empty cell and has nothing more to erase.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(10));
    client->releaseButton(3);
    EXPECT_EQ(countOf(game->output().substr(from), "Block deleted at: "), 1);

    // A solid block of the level goes the same way.
    ASSERT_NO_FATAL_FAILURE(pointAtCell(15, 6));
    const size_t stone = mark();
    client->pressButton(3);
    expectLine("Block deleted at: 15,6", stone);
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return isSky(shot, cellArea(15, 6)); }));
    client->releaseButton(3);
}

TEST_F(GameEndToEndTest, ACursorOutsideTheWindowEditsNothing)
{
    // Relative to the window's top-left corner: left of it and above it,
    // 1 to 31 pixels out (where rounding toward zero would still give column
    // or row 0) and further.
    const struct {
        int x, y;
    } outside[] = {
        {-1, paintY * cellSize + 16}, {-31, paintY * cellSize + 16}, {-32, paintY * cellSize + 16},
        {-windowLeft, paintY * cellSize + 16}, {paintX * cellSize + 16, -1}, {paintX * cellSize + 16, -31},
        {paintX * cellSize + 16, -32}, {-1, -1}, {-31, -31},
    };
    const size_t from = mark();
    for (const auto& position : outside) {
        ASSERT_NO_FATAL_FAILURE(pointAt(position.x, position.y));
        client->pressButton(1);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
        client->releaseButton(1);
        EXPECT_EQ(game->output().find("Platform added at: ", from), std::string::npos)
            << "a cursor at " << position.x << "," << position.y << " edited a cell";
    }
    // Nothing changed in the level either.
    const size_t saved = mark();
    client->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", saved);
    Level reloaded;
    ASSERT_TRUE(reloaded.load(folder.file("Test.txt")));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            EXPECT_PRED2(sameBlock, reloaded.getBlock(x, y), level.getBlock(x, y)) << "cell " << x << "," << y;

    // The first pixel inside the window edits column 0 or row 0.
    const size_t inside = mark();
    ASSERT_NO_FATAL_FAILURE(pointAt(0, paintY * cellSize + 16));
    client->pressButton(1);
    expectLine("Platform added at: 0,6", inside);
    client->releaseButton(1);
}

TEST_F(GameEndToEndTest, ControlSWritesTheEditedLevelToTestTxt)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const size_t from = mark();
    client->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);

    Level saved;
    ASSERT_TRUE(saved.load(folder.file("Test.txt")));
    Level expected = makeTestLevel();
    expected.setBlock(paintX, paintY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    ASSERT_EQ(saved.width, expected.width);
    ASSERT_EQ(saved.height, expected.height);
    EXPECT_EQ(saved.infoLine, expected.infoLine);
    EXPECT_EQ(saved.tilesetFileName, expected.tilesetFileName);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            EXPECT_PRED2(sameBlock, saved.getBlock(x, y), expected.getBlock(x, y)) << "cell " << x << "," << y;
}

TEST_F(GameEndToEndTest, SWithoutControlDoesNotSave)
{
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    const std::string before = savedLevelText();
    const size_t from = mark();
    client->tapKey(XK_s);
    client->tapKey(XK_s, {XK_Shift_L});
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    EXPECT_EQ(savedLevelText(), before);
    EXPECT_EQ(game->output().find("Saved level", from), std::string::npos);

    // Control with Shift still saves.
    client->tapKey(XK_s, {XK_Control_L, XK_Shift_L});
    expectLine("Saved level to Text.txt", from);
    EXPECT_NE(savedLevelText().find("Block,4,4,t,f:"), std::string::npos);
}

TEST_F(GameEndToEndTest, ControlNLeavesOnlyTheSky)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const size_t from = mark();
    client->tapKey(XK_n);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    EXPECT_EQ(game->output().find("Created new level", from), std::string::npos) << "N alone made a new level";
    EXPECT_EQ(tileMismatches(lastShot, tileset, 0, 10, 1, 0), 0) << "N alone cleared the level";

    client->tapKey(XK_n, {XK_Control_L});
    expectLine("Created new level", from);
    // Below the top row (the sliding tile's) nothing but the sky and the player.
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) {
        for (unsigned y = cellSize; y < shot.getSize().y; ++y)
            for (unsigned x = 0; x < shot.getSize().x; ++x)
                if (!sameColour(shot.getPixel(x, y), sky) && !sameColour(shot.getPixel(x, y), playerColour))
                    return false;
        return true;
    })) << "tiles are still drawn after Control+N";
}

TEST_F(GameEndToEndTest, RPutsThePlayerBackAtItsStart)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    client->pressKey(XK_Right);
    const bool ran = waitForPicture([](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        return player && player->left >= playerOnGroundPicture.left + 30;
    });
    client->releaseKey(XK_Right);
    ASSERT_TRUE(ran);

    // Y freezes the player (single-step mode), so that where R puts it stays on the screen.
    client->tapKey(XK_y);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
    client->tapKey(XK_r);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerStartPicture));
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(10));
    EXPECT_EQ(findPlayer(lastShot), playerStartPicture) << "the player moved in single-step mode";

    // Y again lets it fall to the ground below the start.
    client->tapKey(XK_y);
    waitForPlayerAt(playerOnGroundPicture);
}

TEST_F(GameEndToEndTest, FPrintsTheFrameRate)
{
    const std::set<std::string> possible = possibleFrameRates();
    bool paced = false;
    // On a busy machine an iteration may take longer than 17 ms now and then,
    // so the figure is asked for a few times.
    for (int attempt = 0; attempt < 10 && !paced; ++attempt) {
        const size_t from = mark();
        client->tapKey(XK_f);
        ASSERT_TRUE(game->waitForOutput("fps\n", defaultPatience, from)) << game->output().substr(from);
        const std::string line = game->output().substr(from, game->output().find("fps\n", from) - from);
        ASSERT_EQ(line.rfind("Running at ", 0), 0u) << line;
        const std::string rate = line.substr(std::string("Running at ").size());
        EXPECT_EQ(possible.count(rate), 1u) << "\"" << rate << "\" is not 1000 over whole milliseconds from 16 on";
        paced = rate == "62.5" || rate == "58.8235";
    }
    EXPECT_TRUE(paced) << "never 62.5 or 58.8235 frames a second";
}

TEST_F(GameEndToEndTest, ACloseRequestEndsTheGameWithStatusZero)
{
    client->requestClose(window);
    const auto status = game->waitForExit(defaultPatience);
    ASSERT_TRUE(status) << "the game still runs after the close request";
    EXPECT_EQ(describeExit(*status), "exit status 0");
}

// A file that the game reads at start-up is missing: the game says so (or
// leaves it to SFML's error stream), carries on, and still ends cleanly.
class GameWithAMissingFileTest : public GameFixture {
protected:
    void startWithout(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        std::filesystem::remove(folder.file(name));
        slidingTileShown = name != "Test.txt" && name != "tiles.png"; // the level names the tileset
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // A command still prints its line (which also pushes out a message that
    // was written without a line end), and a close request still ends the game.
    void expectItAnswersAndEndsCleanly()
    {
        const size_t from = mark();
        client->tapKey(XK_f);
        expectLine("fps", from);
        client->requestClose(window);
        const auto status = game->waitForExit(defaultPatience);
        ASSERT_TRUE(status) << "the game still runs after the close request";
        EXPECT_EQ(describeExit(*status), "exit status 0");
    }
};

TEST_F(GameWithAMissingFileTest, WithoutTestTxtTheEditorStillGetsANewLevel)
{
    ASSERT_NO_FATAL_FAILURE(startWithout("Test.txt"));
    expectLine("Could not open file 'Test.txt'", 0);
    EXPECT_TRUE(isSky(lastShot, cellArea(0, 10))) << "tiles are drawn without a level";

    // No grid to edit until Control+N makes one. (The level names the
    // tileset, so there is none: edits are judged by their lines.)
    ASSERT_NO_FATAL_FAILURE(pointAtCell(paintX, paintY));
    client->pressButton(1);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_EQ(game->output().find("Platform added at: "), std::string::npos);
    client->tapKey(XK_n, {XK_Control_L});
    expectLine("Created new level", 0);
    expectLine("Platform added at: " + std::to_string(paintX) + "," + std::to_string(paintY), 0);
    client->releaseButton(1);

    expectItAnswersAndEndsCleanly();
}

TEST_F(GameWithAMissingFileTest, WithoutTheTilesetThePlayerStillLandsOnTheGround)
{
    ASSERT_NO_FATAL_FAILURE(startWithout("tiles.png"));
    // What a sprite over the missing picture shows is SFML's business; the
    // ground is there all the same.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    expectItAnswersAndEndsCleanly();
}

TEST_F(GameWithAMissingFileTest, WithoutThePlayerPictureTheLevelIsStillDrawn)
{
    ASSERT_NO_FATAL_FAILURE(startWithout("player.png"));
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(60)); // the player has landed by now
    EXPECT_EQ(tileMismatches(lastShot, tileset, 0, 10, 1, 0), 0) << "the ground is not drawn";
    EXPECT_FALSE(findPlayer(lastShot)) << "a player is drawn without its picture";
    expectItAnswersAndEndsCleanly();
    EXPECT_NE(game->output().find("Could not load file: 'player.png'."), std::string::npos) << game->output();
}

}

namespace {

// The editor's undo and redo, in the real window.
class UndoEndToEndTest : public GameEndToEndTest {
protected:
    // Holds the left button and drags it along row `cellY` from `fromX` to
    // `toX`, waiting at each cell for the editor to paint it: one stroke.
    void dragStroke(int fromX, int toX, int cellY)
    {
        ASSERT_NO_FATAL_FAILURE(pointAtCell(fromX, cellY));
        client->pressButton(1);
        for (int x = fromX; x <= toX; ++x) {
            const size_t from = mark();
            client->movePointer(window, x * cellSize + cellSize / 2, cellY * cellSize + cellSize / 2);
            const std::string line = "Platform added at: " + std::to_string(x) + "," + std::to_string(cellY) + "\n";
            ASSERT_TRUE(game->waitForOutput(line, defaultPatience, from)) << "the stroke did not reach " << x;
        }
        client->releaseButton(1);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
    }

    bool strokeShows(const sf::Image& shot, bool painted) const
    {
        for (int x = strokeFrom; x <= strokeTo; ++x) {
            const bool block = tileMismatches(shot, tileset, x, paintY, editorTileX, editorTileY) == 0;
            if (block != painted || (!painted && !isSky(shot, cellArea(x, paintY))))
                return false;
        }
        return true;
    }

    static constexpr int strokeFrom = 4;
    static constexpr int strokeTo = 8;
};

TEST_F(UndoEndToEndTest, ControlZTakesBackAWholeStrokeAndControlShiftZBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(dragStroke(strokeFrom, strokeTo, paintY));
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return strokeShows(shot, true); }));

    const size_t undo = mark();
    client->tapKey(XK_z, {XK_Control_L});
    expectLine("Undo: 5 cells", undo);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return strokeShows(shot, false); }))
        << "the stroke is still drawn after Control+Z";

    const size_t redo = mark();
    client->tapKey(XK_z, {XK_Control_L, XK_Shift_L});
    expectLine("Redo: 5 cells", redo);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return strokeShows(shot, true); }))
        << "the stroke is not back after Control+Shift+Z";
}

TEST_F(UndoEndToEndTest, ControlZAfterControlNBringsTheLevelBackAndControlSThenSavesTheOriginal)
{
    const std::string original = levelText(level);
    const size_t from = mark();
    client->tapKey(XK_n, {XK_Control_L});
    expectLine("Created new level", from);
    client->tapKey(XK_z, {XK_Control_L});
    expectLine("Undo: " + std::to_string(columns * rows) + " cells", from);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return tileMismatches(shot, tileset, 0, 10, 1, 0) == 0 && tileMismatches(shot, tileset, 15, 6, 3, 1) == 0;
    })) << "the level's tiles are not back";

    client->tapKey(XK_s, {XK_Control_L});
    expectLine("Saved level to Text.txt", from);
    EXPECT_EQ(savedLevelText(), original);
}

} // namespace
