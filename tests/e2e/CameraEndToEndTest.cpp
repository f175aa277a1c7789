// The camera in the real window, on a level wider than it: following the
// player as it runs, editing the cell under the cursor through the scrolled
// view, the middle-button drag, the wheel's zoom and the way back for a player
// who falls out of the level; and the bundled level, which fits the window,
// drawn exactly as the scene of its file and pictures for seconds on end.
// Where the view is comes from the pixels: the floor's pictures differ from
// column to column, so the band they make shows how far it has scrolled.

#include "e2e/GameFixture.h"

#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace e2e {
namespace {

constexpr int wideColumns = 60;
constexpr int wideRows = rows; // as tall as the window: only x scrolls at zoom 1
constexpr int floorRow = 10;
constexpr int windowWidth = columns * cellSize;
constexpr int windowHeight = rows * cellSize;
constexpr int widestScroll = wideColumns * cellSize - windowWidth;

// The band of the floor and the row below it in the window: the floor's
// pictures repeat every 30 columns, and the row below tells the level's two
// halves apart, so the band fits the level at one scroll only.
const sf::IntRect floorBand(0, floorRow * cellSize, windowWidth, 2 * cellSize);

// The dead zone holds the player's centre in the middle third of the window;
// a pixel either way for the picture's rounding.
constexpr int deadZoneLeft = windowWidth / 3 - 1;
constexpr int deadZoneRight = windowWidth - windowWidth / 3 + 1;

// Pictures of the fixture's tileset that no other column of a stretch of 30
// shows; (0, 0) is "no picture" and never comes up.
LevelBlock floorBlock(int x)
{
    return LevelBlock("Ground", 1 + x % 5, (x / 5) % 6, true, false);
}

// 60 x 15 cells: the floor along row 10 and dirt below it, the rest sky.
Level makeWideLevel()
{
    Level level;
    level.newLevel(wideColumns, wideRows);
    level.infoLine = "Camera check level";
    level.tilesetFileName = "tiles.png";
    for (int x = 0; x < wideColumns; ++x) {
        level.setBlock(x, floorRow, floorBlock(x));
        level.setBlock(x, floorRow + 1, LevelBlock("Dirt", 1 + x / 30, 1, true, false));
        for (int y = floorRow + 2; y < wideRows; ++y)
            level.setBlock(x, y, LevelBlock("Dirt", 1, 1, true, false));
    }
    return level;
}

// The wide level with a hole through the floor and everything below it,
// ahead of the player's start.
constexpr int holeFirst = 12;
constexpr int holeEnd = 18;
Level makeLevelWithAHole()
{
    Level level = makeWideLevel();
    for (int x = holeFirst; x < holeEnd; ++x)
        for (int y = floorRow; y < wideRows; ++y)
            level.setBlock(x, y, LevelBlock("Empty", 0, 0, false, false));
    return level;
}

// What the game's pictures over the sky composite to (the blending of
// SFML's default alpha mode, exact for the opaque and the clear pixels).
sf::Color over(sf::Color picture, sf::Color below)
{
    const auto channel = [&](sf::Uint8 top, sf::Uint8 bottom) {
        return static_cast<sf::Uint8>((top * picture.a + bottom * (255 - picture.a) + 127) / 255);
    };
    return sf::Color(channel(picture.r, below.r), channel(picture.g, below.g), channel(picture.b, below.b));
}

void drawPicture(sf::Image& scene, const sf::Image& picture, sf::Vector2i topLeft)
{
    const sf::Vector2u size = picture.getSize();
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            const int sceneX = topLeft.x + static_cast<int>(x);
            const int sceneY = topLeft.y + static_cast<int>(y);
            if (sceneX < 0 || sceneY < 0 || sceneX >= static_cast<int>(scene.getSize().x)
                || sceneY >= static_cast<int>(scene.getSize().y))
                continue;
            const auto at = sf::Vector2u(static_cast<unsigned>(sceneX), static_cast<unsigned>(sceneY));
            scene.setPixel(at.x, at.y, over(picture.getPixel(x, y), scene.getPixel(at.x, at.y)));
        }
    }
}

// The whole level as the game draws it at zoom 1, without the player: the
// picture that the window shows a part of.
sf::Image levelPicture(const Level& level, const sf::Image& tileset)
{
    sf::Image scene;
    scene.create(static_cast<unsigned>(level.width * cellSize), static_cast<unsigned>(level.height * cellSize), sky);
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            if (block.tileX != 0 || block.tileY != 0)
                drawPicture(scene, tilePicture(tileset, block.tileX, block.tileY), {x * cellSize, y * cellSize});
        }
    }
    return scene;
}

int centreOf(const sf::IntRect& box)
{
    return box.left + box.width / 2;
}

class CameraEndToEndTest : public GameFixture {
protected:
    void startOn(const Level& chosen)
    {
        level = chosen;
        world = levelPicture(level, tileset);
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // How far the view has scrolled to the right, read from the floor's band.
    std::optional<int> scrollOf(const sf::Image& shot) const
    {
        return horizontalShift(world, shot, floorBand, 0, widestScroll);
    }

    void waitForScroll(int scroll)
    {
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return scrollOf(shot) == scroll; }))
            << "the view is not scrolled by " << scroll << " pixels; it shows "
            << (scrollOf(lastShot) ? std::to_string(*scrollOf(lastShot)) : std::string("no known scroll"));
    }

    // Waits until the floor and the player stay put for five updates: two
    // captures alone may show one frame twice on a busy machine.
    void waitUntilStill()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            ASSERT_NO_FATAL_FAILURE(waitForUpdates(1));
            const auto before = std::make_pair(scrollOf(lastShot), findPlayer(lastShot));
            ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
            if (before.first && before.second && before == std::make_pair(scrollOf(lastShot), findPlayer(lastShot)))
                return;
        }
        FAIL() << "the view or the player did not come to rest";
    }

    // Holds Right until the view has scrolled by at least `distance`, every
    // capture on the way showing the player, inside the dead zone once the
    // view moves; then lets go and waits for everything to stop. Returns the
    // scroll at rest in `scroll`.
    void runRightUntilScrolled(int distance, int& scroll)
    {
        ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
        ASSERT_EQ(scrollOf(lastShot), 0);
        int captures = 0;
        session->pressKey(XK_Right);
        const bool scrolled = waitForPicture([&](const sf::Image& shot) {
            const auto player = findPlayer(shot);
            const auto now = scrollOf(shot);
            ++captures;
            EXPECT_TRUE(player) << "the player left the window";
            EXPECT_TRUE(now) << "the floor does not show the level at any scroll";
            if (player && now && *now > 0 && *now < widestScroll) {
                EXPECT_GE(centreOf(*player), deadZoneLeft) << "scrolled by " << *now;
                EXPECT_LE(centreOf(*player), deadZoneRight) << "scrolled by " << *now;
            }
            return !player || !now || *now >= distance;
        });
        session->releaseKey(XK_Right);
        ASSERT_TRUE(scrolled) << "holding Right did not scroll the view by " << distance << " pixels";
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(waitUntilStill());
        scroll = *scrollOf(lastShot);
        EXPECT_GE(scroll, distance);
        EXPECT_LT(scroll, widestScroll);
        EXPECT_GT(captures, 1);
    }

    // A press of the left button at a window pixel, answered by the painted cell's line.
    void paintAt(int x, int y, int cellX, int cellY)
    {
        ASSERT_NO_FATAL_FAILURE(pointAt(x, y));
        const size_t from = mark();
        session->pressButton(1);
        const std::string line = "Platform added at: " + std::to_string(cellX) + "," + std::to_string(cellY) + "\n";
        const bool painted = session->waitForOutput(line, from);
        session->releaseButton(1);
        ASSERT_TRUE(painted) << "expected " << line << "the game printed:\n" << session->output().substr(from);
    }

    // Drags with the middle button from one window pixel to another, the
    // pointer moving in steps as a hand would.
    void middleDrag(sf::Vector2i from, sf::Vector2i to)
    {
        ASSERT_NO_FATAL_FAILURE(pointAt(from.x, from.y));
        session->pressButton(2);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
        constexpr int steps = 4;
        for (int step = 1; step <= steps; ++step) {
            const sf::Vector2i at = from + (to - from) * step / steps;
            session->movePointer(at.x, at.y);
            ASSERT_NO_FATAL_FAILURE(waitForUpdates(1));
        }
        session->releaseButton(2);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    }

    // One update of the player in step mode: U seen down by an update, then
    // up by a later one. The game reads the key as it is at the update, and
    // the frame a capture shows may have been updated before the key went
    // down, so only the second update seen is sure to have read it.
    void stepOnce()
    {
        session->pressKey(XK_u);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
        session->releaseKey(XK_u);
        ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    }

    void saveLevel()
    {
        const size_t from = mark();
        session->tapKey(XK_s, {XK_Control_L});
        expectLine("Saved level to Text.txt", from);
    }

    sf::Image world;
};

TEST_F(CameraEndToEndTest, HoldingRightKeepsThePlayerOnScreenWhileTheTilesScroll)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::Image before = lastShot;
    int scroll = 0;
    ASSERT_NO_FATAL_FAILURE(runRightUntilScrolled(7 * cellSize, scroll));

    // The tiles moved left by the scroll, measured between the two pictures
    // themselves, and the player ran further than that, the rest on screen.
    EXPECT_EQ(horizontalShift(before, lastShot, floorBand, 0, windowWidth), scroll);
    const auto player = findPlayer(lastShot);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->top, playerOnGroundPicture.top);
    EXPECT_GE(centreOf(*player), deadZoneLeft);
    EXPECT_LE(centreOf(*player), deadZoneRight);
    // A camera that follows lags the player by the dead zone, no more.
    // It ran right, so the view left it at the dead zone's right edge.
    EXPECT_NEAR(centreOf(*player), windowWidth - windowWidth / 3, 2);
}

TEST_F(CameraEndToEndTest, PaintingAfterTheViewScrolledEditsTheCellUnderTheCursor)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    int scroll = 0;
    ASSERT_NO_FATAL_FAILURE(runRightUntilScrolled(5 * cellSize, scroll));

    // Without the scroll this pixel would be in column 10; through the view
    // it is five columns or more further right.
    const int pixelX = 330;
    const int pixelY = 6 * cellSize + 5;
    const int cellX = (pixelX + scroll) / cellSize;
    const int cellY = pixelY / cellSize;
    ASSERT_NE(cellX, pixelX / cellSize);
    ASSERT_NO_FATAL_FAILURE(paintAt(pixelX, pixelY, cellX, cellY));
    // The block shows where the cursor was, in the scrolled picture.
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return pictureMismatches(shot, {cellX * cellSize - scroll, cellY * cellSize},
                   tilePicture(tileset, editorTileX, editorTileY))
            == 0;
    })) << "the editor's block is not drawn under the cursor";

    ASSERT_NO_FATAL_FAILURE(saveLevel());
    Level saved;
    ASSERT_TRUE(saved.load(folder.file("Test.txt")));
    Level expected = makeWideLevel();
    expected.setBlock(cellX, cellY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    ASSERT_EQ(saved.width, wideColumns);
    ASSERT_EQ(saved.height, wideRows);
    for (int y = 0; y < wideRows; ++y)
        for (int x = 0; x < wideColumns; ++x)
            EXPECT_PRED2(sameBlock, saved.getBlock(x, y), expected.getBlock(x, y)) << "cell " << x << "," << y;
}

TEST_F(CameraEndToEndTest, AMiddleDragPansByTheDraggedAmount)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::Image before = lastShot;

    // Dragged 90 pixels to the left (and 30 up, where the level fits the
    // window and so cannot move): the picture follows the pointer.
    ASSERT_NO_FATAL_FAILURE(middleDrag({400, 240}, {310, 210}));
    ASSERT_NO_FATAL_FAILURE(waitForScroll(90));
    EXPECT_EQ(horizontalShift(before, lastShot, floorBand, -windowWidth, windowWidth), 90);
    // The player is drawn through the same view, and nothing was painted.
    EXPECT_EQ(findPlayer(lastShot), sf::IntRect(playerOnGroundPicture.left - 90, playerOnGroundPicture.top, 16, 16));
    EXPECT_EQ(session->output().find("added at"), std::string::npos);

    // Left alone, the view stays where the drag left it.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(30));
    EXPECT_EQ(scrollOf(lastShot), 90);

    // Back 40 to the right; then further right than the level's left edge allows.
    ASSERT_NO_FATAL_FAILURE(middleDrag({200, 240}, {240, 240}));
    ASSERT_NO_FATAL_FAILURE(waitForScroll(50));
    ASSERT_NO_FATAL_FAILURE(middleDrag({200, 240}, {400, 240}));
    ASSERT_NO_FATAL_FAILURE(waitForScroll(0));
}

// The cell (x, y) of a level drawn at `zoom` with its top-left corner at
// `origin` shows its picture's colour inside, away from the notch in its
// top-left corner; an empty cell shows the sky.
bool cellShowsAtZoom(const sf::Image& shot, const Level& level, int x, int y, sf::Vector2i origin, int shrink)
{
    const int size = cellSize / shrink;
    const int notch = (6 + shrink - 1) / shrink + 1; // the notch's pixels, one more for the rounding
    const LevelBlock block = level.getBlock(x, y);
    const sf::Color expected = block.tileX == 0 && block.tileY == 0 ? sky : tileColour(block.tileX, block.tileY);
    return allOfColour(shot, sf::IntRect(origin.x + x * size + notch, origin.y + y * size, size - notch, size),
               expected)
        && allOfColour(shot, sf::IntRect(origin.x + x * size, origin.y + y * size + notch, size, size - notch),
            expected);
}

// Every cell of the level whose area shows in the window below the top row
// (the sliding tile's) and above the status line, and that the player does
// not cover, shows at `zoom`.
bool levelShowsAtZoom(const sf::Image& shot, const Level& level, sf::Vector2i origin, int shrink, int& checked)
{
    const auto player = findPlayer(shot);
    const int size = cellSize / shrink;
    const sf::IntRect visible(0, cellSize, windowWidth, windowHeight - 3 * cellSize);
    checked = 0;
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const sf::IntRect area(origin.x + x * size, origin.y + y * size, size, size);
            sf::IntRect inside;
            if (!visible.intersects(area, inside) || inside != area || (player && player->intersects(area)))
                continue;
            if (!cellShowsAtZoom(shot, level, x, y, origin, shrink))
                return false;
            ++checked;
        }
    }
    return true;
}

TEST_F(CameraEndToEndTest, TheWheelTowardsTheUserZoomsOutToSmallerTiles)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_NO_FATAL_FAILURE(pointAt(windowWidth / 2, windowHeight / 2));
    const sf::Vector2i cursor(windowWidth / 2, windowHeight / 2);

    // One notch: tiles of 16 pixels; the level, now half the window's
    // height, sits in the middle of it, its left edge at the window's.
    session->turnWheel(-1);
    int checked = 0;
    const sf::Vector2i halfOrigin(0, (windowHeight - wideRows * cellSize / 2) / 2);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, halfOrigin, 2, checked) && checked > 0
            && isSky(shot, sf::IntRect(0, cellSize, windowWidth, halfOrigin.y - cellSize));
    })) << "the level is not drawn at half size";
    EXPECT_GE(checked, 40 * wideRows - 4); // the player covers up to four cells

    // Two: tiles of 8 pixels, and the whole level in the middle of the window
    // with the sky all around it.
    session->turnWheel(-1);
    const sf::Vector2i quarterOrigin(
        (windowWidth - wideColumns * cellSize / 4) / 2, (windowHeight - wideRows * cellSize / 4) / 2);
    const int levelWidth = wideColumns * cellSize / 4;
    const int levelHeight = wideRows * cellSize / 4;
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, quarterOrigin, 4, checked) && checked >= wideColumns * wideRows - 4
            && isSky(shot, sf::IntRect(0, cellSize, quarterOrigin.x, windowHeight - 3 * cellSize))
            && isSky(shot, sf::IntRect(quarterOrigin.x + levelWidth, cellSize, quarterOrigin.x, windowHeight - 3 * cellSize))
            && isSky(shot, sf::IntRect(0, cellSize, windowWidth, quarterOrigin.y - cellSize))
            && isSky(shot, sf::IntRect(0, quarterOrigin.y + levelHeight, windowWidth, 2 * cellSize));
    })) << "the whole level is not drawn at a quarter of its size; " << checked << " cells showed";

    // A quarter is the smallest: a third notch changes nothing.
    session->turnWheel(-1);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5));
    EXPECT_TRUE(levelShowsAtZoom(lastShot, level, quarterOrigin, 4, checked));

    // Away from the user, two notches bring the tiles back to their size, the
    // world point under the cursor (the level's middle) staying under it.
    session->turnWheel(2);
    const int middle = wideColumns * cellSize / 2;
    ASSERT_NO_FATAL_FAILURE(waitForScroll(middle - cursor.x));
}

// Zoomed out, the level is copied from a picture kept between frames: a
// cell painted and its paint undone must show in it at once.
TEST_F(CameraEndToEndTest, PaintingAndUndoingWhileZoomedOutShowAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeWideLevel()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_NO_FATAL_FAILURE(pointAt(windowWidth / 2, windowHeight / 2));
    session->turnWheel(-2);
    const sf::Vector2i quarterOrigin(
        (windowWidth - wideColumns * cellSize / 4) / 2, (windowHeight - wideRows * cellSize / 4) / 2);
    int checked = 0;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return levelShowsAtZoom(shot, level, quarterOrigin, 4, checked) && checked >= wideColumns * wideRows - 4;
    })) << "the level is not drawn at a quarter of its size";

    // A sky cell above the floor, far from the player.
    const int cellX = 40;
    const int cellY = 5;
    ASSERT_NO_FATAL_FAILURE(paintAt(quarterOrigin.x + cellX * 8 + 4, quarterOrigin.y + cellY * 8 + 4, cellX, cellY));
    Level painted = level;
    painted.setBlock(cellX, cellY, LevelBlock("Block", editorTileX, editorTileY, true, false));
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return cellShowsAtZoom(shot, painted, cellX, cellY, quarterOrigin, 4)
            && levelShowsAtZoom(shot, painted, quarterOrigin, 4, checked);
    })) << "the painted cell does not show at a quarter of its size";

    const size_t from = mark();
    session->tapKey(XK_z, {XK_Control_L});
    expectLine("Undo: 1 cells", from);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return cellShowsAtZoom(shot, level, cellX, cellY, quarterOrigin, 4)
            && levelShowsAtZoom(shot, level, quarterOrigin, 4, checked);
    })) << "the undone cell still shows its paint";
}

TEST_F(CameraEndToEndTest, FallingOutOfTheLevelPutsThePlayerBackAtItsStart)
{
    ASSERT_NO_FATAL_FAILURE(startOn(makeLevelWithAHole()));
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));

    // Run into the hole, and let go once the player has dropped out of the window.
    const size_t from = mark();
    session->pressKey(XK_Right);
    const bool fell = waitForPicture([](const sf::Image& shot) { return !findPlayer(shot); });
    session->releaseKey(XK_Right);
    ASSERT_TRUE(fell) << "the player did not fall through the hole";

    // Step mode, then one update at a time until the game puts the player
    // back, so its picture is caught where the game put it.
    session->tapKey(XK_y);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    const std::string line = "Fell out of the level: back to the start\n";
    for (int step = 0; step < 500 && session->output().find(line, from) == std::string::npos; ++step)
        ASSERT_NO_FATAL_FAILURE(stepOnce());
    ASSERT_NE(session->output().find(line, from), std::string::npos)
        << "the game never put the player back; it printed:\n" << session->output().substr(from);
    // At (100, 100), the view back at the level's left edge.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerStartPicture));
    EXPECT_EQ(scrollOf(lastShot), 0);

    // At rest: four updates of gravity from a standstill move it straight
    // down by 0 + 1 + 1 + 2 whole pixels (each move truncated), not on at the
    // speed it fell with.
    for (int step = 0; step < 4; ++step)
        ASSERT_NO_FATAL_FAILURE(stepOnce());
    const sf::IntRect fourStepsOn(playerStartPicture.left, playerStartPicture.top + 4, 16, 16);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(fourStepsOn));

    // Free again, it lands on the floor below the start, and was put back once.
    session->tapKey(XK_y);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    EXPECT_EQ(countOf(session->output().substr(from), line), 1);
}

// The bundled level with its own pictures, as the player gets it.
class BundledLevelEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("QUILLHOP_SOURCE_DIR");
        ASSERT_TRUE(source) << "QUILLHOP_SOURCE_DIR names no folder";
        const std::string assets = std::string(source) + "/assets/";
        for (const char* name : {"Test.txt", "tiles.png", "player.png", "font.png"})
            writeFile(folder.file(name), readFile(assets + name));
        ASSERT_TRUE(level.load(folder.file("Test.txt")));
        ASSERT_EQ(level.width, columns);
        ASSERT_EQ(level.height, rows);
        ASSERT_TRUE(tileset.loadFromFile(folder.file(level.tilesetFileName)));
        ASSERT_TRUE(playerPicture.loadFromFile(folder.file("player.png")));
        slidingTile = tilePicture(tileset, slidingTileX, slidingTileY);
        scene = levelPicture(level, tileset);
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    // The scene with the player's picture at (100, top) and the sliding tile
    // at (slidingLeft, 0), drawn in the game's order.
    sf::Image expectedFrame(int playerTop, int slidingLeft) const
    {
        sf::Image frame = scene;
        drawPicture(frame, playerPicture, {playerStartPicture.left, playerTop});
        drawPicture(frame, slidingTile, {slidingLeft, 0});
        return frame;
    }

    // Pixels that differ, a channel off by one allowed only where a partly
    // clear pixel was blended (the graphics driver rounds its own way).
    static int differences(const sf::Image& shot, const sf::Image& expected, const sf::Image& unblended)
    {
        int count = 0;
        for (unsigned y = 0; y < expected.getSize().y; ++y) {
            for (unsigned x = 0; x < expected.getSize().x; ++x) {
                const sf::Color seen = shot.getPixel(x, y);
                const sf::Color wanted = expected.getPixel(x, y);
                const int allowed = sameColour(unblended.getPixel(x, y), wanted) ? 0 : 1;
                if (std::abs(seen.r - wanted.r) > allowed || std::abs(seen.g - wanted.g) > allowed
                    || std::abs(seen.b - wanted.b) > allowed)
                    ++count;
            }
        }
        return count;
    }

    sf::Image playerPicture;
    sf::Image scene;
};

TEST_F(BundledLevelEndToEndTest, EveryPixelIsTheSceneOfTheFileAndItsPicturesForSeconds)
{
    // The blending tolerance needs to know where a picture was partly clear:
    // the same frame with every such pixel counted as if it were opaque.
    const auto opaque = [](sf::Image picture) {
        for (unsigned y = 0; y < picture.getSize().y; ++y)
            for (unsigned x = 0; x < picture.getSize().x; ++x)
                if (const sf::Color pixel = picture.getPixel(x, y); pixel.a != 0)
                    picture.setPixel(x, y, sf::Color(pixel.r, pixel.g, pixel.b));
        return picture;
    };
    const sf::Image solidTiles = opaque(tileset);
    const sf::Image solidScene = levelPicture(level, solidTiles);
    const sf::Image solidPlayer = opaque(playerPicture);
    const sf::Image solidSliding = opaque(slidingTile);
    const auto unblendedFrame = [&](int playerTop, int slidingLeft) {
        sf::Image frame = solidScene;
        drawPicture(frame, solidPlayer, {playerStartPicture.left, playerTop});
        drawPicture(frame, solidSliding, {slidingLeft, 0});
        return frame;
    };

    // The player falls from its start and lands within a second; its
    // picture is found where it came to rest.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(90));
    std::optional<int> landed;
    for (int top = playerStartPicture.top; top <= rows * cellSize - 16 && !landed; ++top)
        if (pictureMismatches(lastShot, {playerStartPicture.left, top}, playerPicture) == 0)
            landed = top;
    ASSERT_TRUE(landed) << "the player's picture is not in the column below its start";

    // From then on every capture is the scene, for three seconds of updates.
    const int start = *slidingTileLeft(lastShot);
    int captures = 0;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto left = slidingTileLeft(shot);
        EXPECT_TRUE(left) << "no sliding tile";
        if (!left)
            return true;
        ++captures;
        const int wrong = differences(shot, expectedFrame(*landed, *left), unblendedFrame(*landed, *left));
        EXPECT_EQ(wrong, 0) << "pixels differ from the scene with the sliding tile at " << *left;
        return wrong != 0 || slidingTileSteps(start, *left) >= 180;
    })) << "the sliding tile stopped: the game does not update";
    EXPECT_GT(captures, 10);
}

}
}
