/*
 * Builds the known level, pictures and input files that the end-to-end checks compare against, and
 * drives a running game through its keyboard, pointer, window and printed output. The usual order
 * is prepareFolder, then startGame, which fills the shared session; after that each input goes out
 * and the code waits for a picture or a printed line that proves the game took it. The picture
 * helpers work on images alone and need no game. The steps that use ASSERT end only their own
 * function, so callers that depend on them wrap the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "e2e/GameFixture.h"

#include "game/BitmapText.h"
#include "level/LevelBlock.h"
#include "run/Ghost.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

namespace e2e {

// An unset variable becomes an empty string, because a std::string may not be built from a null
// pointer; startGame turns the empty name into a failure.
std::string gameBinary()
{
    const char* path = std::getenv("QUILLHOP_BINARY");
    return path ? path : "";
}

namespace {

// One opaque colour throughout, so that findPlayer can get the player's place from the box of that
// colour alone.
sf::Image makePlayerPicture()
{
    sf::Image picture;
    picture.create(16, 16, playerColour);
    return picture;
}

// No box gives no position, so the waits in runPlayer can pass over a picture without the player
// and try the next one.
std::optional<int> leftOf(const std::optional<sf::IntRect>& box)
{
    return box ? std::optional<int>(box->left) : std::nullopt;
}

// What the game's pictures over the sky composite to (the blending of
// SFML's default alpha mode, exact for the opaque and the clear pixels).
sf::Color over(sf::Color picture, sf::Color below)
{
    // Adding 127 before dividing by 255 rounds to the nearest step. With alpha 255 the result is
    // exactly the top value and with alpha 0 exactly the bottom one, so opaque and clear pixels
    // can be compared without tolerance.
    const auto channel = [&](sf::Uint8 top, sf::Uint8 bottom) {
        return static_cast<sf::Uint8>((top * picture.a + bottom * (255 - picture.a) + 127) / 255);
    };
    return sf::Color(channel(picture.r, below.r), channel(picture.g, below.g), channel(picture.b, below.b));
}

}

// Red tells the column and green the row, so no two pictures of the 6 x 6 tileset share a colour.
// Tile (4, 4) gives red and green 30 + 35 * 4 = 170 and blue 60 + 20 * (12 % 5) = 100. An index
// above 6 would pass 255 and wrap around in the cast.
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
            // Tile (0, 0) stays transparent, which agrees with levelPicture: it draws nothing for
            // a block with that index.
            if (tileX == 0 && tileY == 0)
                continue; // "no picture"
            const sf::Color colour = tileColour(tileX, tileY);
            // Half of each channel: tile (4, 4) has a notch of (85, 85, 50) in its first 6 x 6
            // pixels.
            const sf::Color notch(colour.r / 2, colour.g / 2, colour.b / 2);
            for (int y = 0; y < cellSize; ++y)
                for (int x = 0; x < cellSize; ++x)
                    tileset.setPixel(static_cast<unsigned>(tileX * cellSize + x),
                        static_cast<unsigned>(tileY * cellSize + y), x < 6 && y < 6 ? notch : colour);
        }
    }
    return tileset;
}

namespace {
// The player's picture drawn half see-through over the sky, as the ghost is.
sf::Color ghostOverSky()
{
    // The same rounding as in over(), with the ghost's fixed alpha in place of the picture's own.
    const auto channel = [](sf::Uint8 top, sf::Uint8 bottom) {
        return static_cast<int>((top * Ghost::alpha + bottom * (255 - Ghost::alpha) + 127) / 255);
    };
    return sf::Color(static_cast<sf::Uint8>(channel(playerColour.r, sky.r)),
        static_cast<sf::Uint8>(channel(playerColour.g, sky.g)), static_cast<sf::Uint8>(channel(playerColour.b, sky.b)));
}
}

// The box of the pixels within a step or two of the colour (blending rounds
// its own way), when it is a whole 16 x 16 picture.
std::optional<sf::IntRect> ghostIn(const sf::Image& shot)
{
    const sf::Color want = ghostOverSky();
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    // The box starts inside out, so the first matching pixel sets all four edges; a right edge
    // still at -1 means that nothing matched.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (unsigned y = 0; y < shot.getSize().y; ++y)
        for (unsigned x = 0; x < shot.getSize().x; ++x) {
            const sf::Color c = shot.getPixel(x, y);
            if (!near(c.r, want.r) || !near(c.g, want.g) || !near(c.b, want.b))
                continue;
            left = std::min(left, static_cast<int>(x));
            top = std::min(top, static_cast<int>(y));
            right = std::max(right, static_cast<int>(x));
            bottom = std::max(bottom, static_cast<int>(y));
        }
    // Both edges are inclusive, hence the + 1: columns 100 to 115 make 16. A ghost cut off by the
    // window's edge or partly hidden along one side gives a smaller box, and a stray pixel of the
    // colour elsewhere a larger one; both count as no ghost. Only the extent is tested, not that
    // every pixel inside matches.
    if (right < 0 || right - left + 1 != 16 || bottom - top + 1 != 16)
        return std::nullopt;
    return sf::IntRect(left, top, 16, 16);
}

// Other code leans on the cells left empty here: startGame looks for the sky in cell (8, 3), and
// the editing checks paint at (paintX, paintY). Keep both free when adding blocks.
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
    // Column 0 of the tileset but row 3, so this block does have a picture: only both indexes
    // being zero means none.
    level.setBlock(17, 4, LevelBlock("Column", 0, 3, true, false));
    // Has the index (0, 0), so it is solid in the level file and yet absent from levelPicture.
    level.setBlock(2, 7, LevelBlock("Invisible", 0, 0, true, false));
    return level;
}

// Writes the size, the info line and the tileset's name on a line each, then one line per row of
// the level. Every block ends with a colon, the last of a row too; the ground is written as
// "Ground,1,0,t,f:".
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

void drawPicture(sf::Image& scene, const sf::Image& picture, sf::Vector2i topLeft)
{
    const sf::Vector2u size = picture.getSize();
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            // Worked out as signed numbers, so that a picture starting left of or above the scene
            // gives negative positions that the test below can skip.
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

// Starts from a scene full of sky and blends each block's picture onto it, so transparent parts of
// a tile show the sky.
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

bool showsTextAt(const sf::Image& shot, const sf::Image& font, const std::string& text, sf::Vector2i origin,
    int scale, sf::Color colour)
{
    const int width = static_cast<int>(text.size()) * BitmapText::glyphWidth * scale;
    const int height = BitmapText::glyphHeight * scale;
    // Text that does not fit whole is not shown. The test also keeps the pixel reads below inside
    // the picture, since getPixel does not check its arguments. An empty text passes at any origin
    // that leaves room for a glyph's height.
    if (origin.x < 0 || origin.y < 0 || origin.x + width > static_cast<int>(shot.getSize().x)
        || origin.y + height > static_cast<int>(shot.getSize().y))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const sf::IntRect glyph = BitmapText::glyphRect(text[i]);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < BitmapText::glyphWidth * scale; ++x) {
                // Dividing by the scale maps a block of window pixels to one font pixel: at scale
                // 2, x 4 and 5 both read column 2 of the glyph.
                const bool lit = font.getPixel(static_cast<unsigned>(glyph.left + x / scale),
                                     static_cast<unsigned>(glyph.top + y / scale)).a > 0;
                const sf::Color shown = shot.getPixel(
                    static_cast<unsigned>(origin.x + static_cast<int>(i) * BitmapText::glyphWidth * scale + x),
                    static_cast<unsigned>(origin.y + y));
                // Strict both ways: a lit font pixel must have the colour and an unlit one must
                // not, so a filled area of the colour does not pass for text.
                if (lit != (shown == colour))
                    return false;
            }
    }
    return true;
}

std::optional<sf::Vector2i> findText(const sf::Image& shot, const sf::Image& font, const std::string& text,
    int scale, sf::Color colour)
{
    for (int y = 0; y < static_cast<int>(shot.getSize().y); ++y)
        for (int x = 0; x < static_cast<int>(shot.getSize().x); ++x)
            if (showsTextAt(shot, font, text, {x, y}, scale, colour))
                return sf::Vector2i(x, y);
    return std::nullopt;
}

// Counts pieces that do not overlap: "aa" is found once in "aaa", as the search goes on behind
// each find. The piece must have at least one character, because its length is what moves the
// search forward.
int countOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

void GameFixture::TearDown()
{
    // GoogleTest calls this after a failed or skipped SetUp too, when there may be no session to
    // ask.
    if (!HasFailure() || !session)
        return;
    // Keep what the window showed and what the game said, for the one who
    // has to find out why.
    const std::string name = std::string("e2e-failure-")
        + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    if (capture().saveToFile(name))
        std::cout << "The window at the failure: " << std::filesystem::absolute(name).string() << "\n";
    std::cout << "Game output:\n" << session->output() << "\nGame errors:\n" << session->errors() << "\n";
}

// Must come before startGame, so that the game finds its files. It writes the fixture's level and
// tileset as they are at the call, so a check that wants others changes them first. The tileset's
// file name has to match the one in makeTestLevel.
void GameFixture::prepareFolder()
{
    writeFile(folder.file("Test.txt"), levelText(level));
    ASSERT_TRUE(tileset.saveToFile(folder.file("tiles.png")));
    ASSERT_TRUE(makePlayerPicture().saveToFile(folder.file("player.png")));
}

void GameFixture::startGame(GameSession::Options options)
{
    ASSERT_FALSE(gameBinary().empty()) << "QUILLHOP_BINARY names no program";
    if (options.program.empty())
        options.program = gameBinary();
    // Set last and without a condition: a folder given in the options is replaced, as the other
    // helpers read and write the fixture's own.
    options.folder = folder.path();
    session = std::make_unique<GameSession>(options);
    // The first frame is there once the sky shows in a cell that nothing
    // covers (inside its edges, where the grid may be drawn).
    const sf::IntRect inside(8 * cellSize + 2, 3 * cellSize + 2, cellSize - 4, cellSize - 4);
    ASSERT_TRUE(waitForPicture([&inside](const sf::Image& shot) { return isSky(shot, inside); }))
        << "the window never showed the sky";
}

// Counts from the first picture that shows the sliding tile, not from the call itself. Later
// pictures without the tile are passed over until the time runs out.
void GameFixture::waitForUpdates(int count)
{
    std::optional<int> start;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return (start = slidingTileLeft(shot)).has_value(); }))
        << "no sliding tile in the top row";
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto now = slidingTileLeft(shot);
        return now && slidingTileSteps(*start, *now) >= count;
    })) << "the sliding tile stopped: the game does not update";
}

void GameFixture::syncWithGame()
{
    for (int round = 0; round < 2; ++round) {
        // Marked before the key goes out, or a quick answer could land before the mark and be
        // missed. The second key is sent only once the first has been answered, and its own mark
        // keeps the first answer from counting twice.
        const size_t from = mark();
        session->tapKey(XK_f);
        ASSERT_TRUE(session->waitForOutput("fps\n", from)) << "the game does not answer F";
    }
}

void GameFixture::waitForPlayerAt(const sf::IntRect& where)
{
    // A picture without the player compares unequal to the box, so the wait just goes on.
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return findPlayer(shot) == where; }))
        << "the player's picture is not at (" << where.left << ", " << where.top << ")";
}

bool GameFixture::runPlayer(unsigned long keysym, int pixels)
{
    std::optional<int> from;
    if (!waitForPicture([&](const sf::Image& shot) { return (from = leftOf(findPlayer(shot))).has_value(); }))
        return false;
    session->pressKey(keysym);
    const bool ran = waitForPicture([&](const sf::Image& shot) {
        const auto left = leftOf(findPlayer(shot));
        // Compared with >= or <= and not for equality, since captures can miss positions in
        // between. From 100, 20 pixels wait for a left edge of 120 or more, and -20 for 80 or
        // less.
        return left && (pixels >= 0 ? *left >= *from + pixels : *left <= *from + pixels);
    });
    // Released whether or not the player got there, so that a failed run does not leave the key
    // held.
    session->releaseKey(keysym);
    return ran;
}

// The glyph picture is loaded from the copy in the game's folder, so showsTextAt compares with the
// very file that the game is given.
void GameFixture::provideFont()
{
    writeFile(folder.file("font.png"), readFile(sourceDir() + "/assets/font.png"));
    ASSERT_TRUE(font.loadFromFile(folder.file("font.png")));
}

void GameFixture::typeText(const std::string& text)
{
    for (const char c : text) {
        // A capital is typed as its small letter's key with Shift held: 'Q' becomes 'q' and Shift.
        const bool upper = c >= 'A' && c <= 'Z';
        const char lower = upper ? static_cast<char>(c - 'A' + 'a') : c;
        unsigned long keysym = static_cast<unsigned char>(lower); // X's keysyms of ASCII are the characters
        if (c == '.')
            keysym = XK_period;
        else if (c == '/')
            keysym = XK_slash;
        else if (c == '_')
            keysym = XK_underscore;
        else if (c == '-')
            keysym = XK_minus;
        if (upper)
            session->tapKey(keysym, {XK_Shift_L});
        else
            session->tapKey(keysym);
    }
}

void GameFixture::clickAt(sf::Vector2i at, bool tap)
{
    pointAt(at.x, at.y);
    clickWherePointed(tap);
}

void GameFixture::clickWherePointed(bool tap)
{
    session->pressButton(1);
    // Longer than several frames, whether the game runs or stands still under a dialog.
    if (!tap)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    session->releaseButton(1);
}

// The line's end is part of the match, so "5,1" is not taken for the start of "5,10". A missing
// line is recorded as a failure, but the check goes on.
void GameFixture::expectLine(const std::string& line, size_t from)
{
    EXPECT_TRUE(session->waitForOutput(line + "\n", from))
        << "expected the line \"" << line << "\"; the game printed:\n" << session->output().substr(from);
}

void GameFixture::pointAt(int x, int y)
{
    session->movePointer(x, y);
    if (slidingTileShown)
        waitForUpdates(2);
    else
        syncWithGame();
}

// Cells are turned into window pixels without any offset, so the view has to show the level at
// zoom 1 from its top-left corner.
void GameFixture::paintBlock(int cellX, int cellY)
{
    ASSERT_NO_FATAL_FAILURE(pointAtCell(cellX, cellY));
    const std::string line = "Platform added at: " + std::to_string(cellX) + "," + std::to_string(cellY) + "\n";
    const size_t from = mark();
    session->pressButton(1);
    const bool added = session->waitForOutput(line, from);
    // Released before the result is asserted, so that a missing line does not leave the button
    // held for what follows.
    session->releaseButton(1);
    ASSERT_TRUE(added) << "expected the line " << line << "the game printed:\n" << session->output().substr(from);
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return tileMismatches(shot, tileset, cellX, cellY, editorTileX, editorTileY) == 0;
    })) << "the editor's block is not drawn at " << cellX << "," << cellY;
}

// Goes from left to right only, so fromX must not be greater than toX; otherwise the button is
// pressed and released with no cell waited for.
void GameFixture::dragStroke(int fromX, int toX, int cellY, const std::string& linePrefix)
{
    ASSERT_NO_FATAL_FAILURE(pointAtCell(fromX, cellY));
    // Marked before the press: a brush that paints a cell once prints its
    // line once, maybe before the press call has returned.
    size_t from = mark();
    session->pressButton(1);
    // The mark is renewed after each cell's line has come and before the pointer moves on, so the
    // next cell's line cannot slip in ahead of it.
    for (int x = fromX; x <= toX; ++x, from = mark()) {
        session->movePointer(x * cellSize + cellSize / 2, cellY * cellSize + cellSize / 2);
        const std::string line = linePrefix + std::to_string(x) + "," + std::to_string(cellY) + "\n";
        ASSERT_TRUE(session->waitForOutput(line, from)) << "the stroke did not reach " << x;
    }
    session->releaseButton(1);
    // Lets the game run on after the release before the caller sends anything else. This counts by
    // the sliding tile, so a stroke needs the tileset.
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(3));
}

}
