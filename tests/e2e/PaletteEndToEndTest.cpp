// The level maker's tools in the real window: the palette picking a picture,
// the kinds of brush painting planks the player jumps through and stands on
// and erasing decorations, resizing the grid, the status line, and the
// picture at the defaults, all with the game's own font in its folder; and
// in a window wide enough, the palette docked beside the live level, picking
// a tile with a click and a stamp with a drag, and naming the tile under the cursor.

#include "e2e/GameFixture.h"

#include "game/Palette.h"
#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

class PaletteEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        for (const int x : {decorationFrom, decorationTo})
            level.setBlock(x, decorationY, LevelBlock("Decoration", decorationTileX, decorationTileY, false, false));
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        // The status line and the palette write with it.
        writeFile(folder.file("font.png"), readFile(sourceDir() + "/assets/font.png"));
        ASSERT_NO_FATAL_FAILURE(startGame());
    }

    static sf::Vector2i centreOf(const sf::FloatRect& area)
    {
        return sf::Vector2i(static_cast<int>(area.left + area.width / 2), static_cast<int>(area.top + area.height / 2));
    }

    // The palette is drawn once the tileset shows, scaled, where its layout puts it.
    bool paletteShows(const sf::Image& shot) const
    {
        for (const sf::Vector2i tile : {plankTile, sf::Vector2i(Brush::defaultTileX, Brush::defaultTileY)}) {
            const sf::Vector2i centre = centreOf(layout.tileArea(tile.x, tile.y));
            if (!sameColour(shot.getPixel(static_cast<unsigned>(centre.x), static_cast<unsigned>(centre.y)),
                    tileColour(tile.x, tile.y)))
                return false;
        }
        return true;
    }

    void openPalette()
    {
        session->tapKey(XK_Tab);
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return paletteShows(shot); }))
            << "Tab did not show the palette";
    }

    void closePalette()
    {
        session->tapKey(XK_Tab);
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) { return !paletteShows(shot); }))
            << "Tab did not close the palette";
    }

    // A pixel of the frame's left side, just outside the tile, halfway down.
    sf::Vector2u frameEdge(sf::Vector2i tile) const
    {
        const sf::FloatRect area = layout.tileArea(tile.x, tile.y);
        return sf::Vector2u(static_cast<unsigned>(area.left - 1), static_cast<unsigned>(centreOf(area).y));
    }

    // Clicks the plank's picture in the open palette and waits for the frame to move onto it.
    void pickPlank()
    {
        const sf::Vector2u defaultEdge = frameEdge({Brush::defaultTileX, Brush::defaultTileY});
        const sf::Vector2u plankEdge = frameEdge(plankTile);
        const sf::Color frameColour = lastShot.getPixel(defaultEdge.x, defaultEdge.y);
        ASSERT_FALSE(sameColour(lastShot.getPixel(plankEdge.x, plankEdge.y), frameColour));

        // The palette stands still, so the game's answers to F tell when it has the pointer.
        const sf::Vector2i click = centreOf(layout.tileArea(plankTile.x, plankTile.y));
        session->movePointer(click.x, click.y);
        ASSERT_NO_FATAL_FAILURE(syncWithGame());
        session->pressButton(1);
        session->releaseButton(1);
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return sameColour(shot.getPixel(plankEdge.x, plankEdge.y), frameColour)
                && !sameColour(shot.getPixel(defaultEdge.x, defaultEdge.y), frameColour);
        })) << "the click did not frame the plank's picture";
    }

    bool rowShows(const sf::Image& shot, int fromX, int toX, int cellY, std::optional<sf::Vector2i> tile) const
    {
        for (int x = fromX; x <= toX; ++x) {
            const bool shows = tile ? tileMismatches(shot, tileset, x, cellY, tile->x, tile->y) == 0
                                    : isSky(shot, cellArea(x, cellY));
            if (!shows)
                return false;
        }
        return true;
    }

    // The picture the game has always drawn: the sky, every cell's tile, the
    // player standing on the ground and the sliding tile where it is now.
    sf::Image defaultPicture(int slidingLeft) const
    {
        sf::Image picture;
        picture.create(columns * cellSize, rows * cellSize, sky);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                const LevelBlock block = level.getBlock(x, y);
                if (block.tileX == 0 && block.tileY == 0)
                    continue;
                picture.copy(tileset, static_cast<unsigned>(x * cellSize), static_cast<unsigned>(y * cellSize),
                    sf::IntRect(block.tileX * cellSize, block.tileY * cellSize, cellSize, cellSize), true);
            }
        }
        for (int y = 0; y < playerOnGroundPicture.height; ++y)
            for (int x = 0; x < playerOnGroundPicture.width; ++x)
                picture.setPixel(static_cast<unsigned>(playerOnGroundPicture.left + x),
                    static_cast<unsigned>(playerOnGroundPicture.top + y), playerColour);
        picture.copy(slidingTile, static_cast<unsigned>(slidingLeft), 0, sf::IntRect(), true);
        return picture;
    }

    // Pixels of the window that differ from the default picture; none without a sliding tile to place it by.
    std::optional<int> defaultPictureMismatches(const sf::Image& shot) const
    {
        const auto slidingLeft = slidingTileLeft(shot);
        if (!slidingLeft || shot.getSize() != sf::Vector2u(columns * cellSize, rows * cellSize))
            return std::nullopt;
        return pictureMismatches(shot, {0, 0}, defaultPicture(*slidingLeft));
    }

    void expectDefaultPicture(const std::string& when)
    {
        EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return defaultPictureMismatches(shot) == 0; }))
            << when << ", the window is not the default picture: "
            << defaultPictureMismatches(lastShot).value_or(-1) << " pixels differ (-1: no sliding tile)";
    }

    std::string saveLevel()
    {
        const size_t from = mark();
        session->tapKey(XK_s, {XK_Control_L});
        expectLine("Saved level to Text.txt", from);
        return savedLevelText();
    }

    // The fixture level's one-way plank.
    const sf::Vector2i plankTile{2, 2};
    // The row the planks go into: its top is 32 pixels above the ground, so
    // the player standing below fits under it and a jump clears it.
    static constexpr int plankY = 8;
    static constexpr int plankFrom = 2;
    static constexpr int plankTo = 5;
    // On the player's ground, by its start (its box is 16 pixels high).
    const sf::IntRect playerOnPlankPicture{100, plankY * cellSize - 17, 16, 16};

    // What the fixture level has below its ground.
    const sf::Vector2i dirtTile{1, 1};

    static constexpr int decorationFrom = 8;
    static constexpr int decorationTo = 9;
    static constexpr int decorationY = 9;
    static constexpr int decorationTileX = 3;
    static constexpr int decorationTileY = 3;

    const Palette layout{sf::Vector2u(columns * cellSize, rows * cellSize), tileset.getSize()};
};

namespace {

TEST_F(PaletteEndToEndTest, APickedPlankPaintedWithKindTwoCarriesThePlayerWhoJumpsUpThroughItAndControlZTakesItBack)
{
    // The player stands below the row before anything is painted into its way down.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_NO_FATAL_FAILURE(openPalette());
    ASSERT_NO_FATAL_FAILURE(pickPlank());
    session->tapKey(XK_2);
    ASSERT_NO_FATAL_FAILURE(closePalette());

    ASSERT_NO_FATAL_FAILURE(dragStroke(plankFrom, plankTo, plankY, "One-way platform added at: "));
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return rowShows(shot, plankFrom, plankTo, plankY, plankTile);
    })) << "the stroke's cells do not show the plank";
    EXPECT_TRUE(rowShows(lastShot, plankFrom + 1, plankTo, plankY - 1, std::nullopt));
    EXPECT_EQ(findPlayer(lastShot), playerOnGroundPicture);

    // Up through the planks: the whole box above their top...
    session->tapKey(XK_space);
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        return player && player->top + player->height < playerOnPlankPicture.top;
    })) << "the player did not rise through the planks";
    // ...and down onto them, where it stays.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnPlankPicture));
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(20));
    EXPECT_EQ(findPlayer(lastShot), playerOnPlankPicture) << "the player did not stay on the planks";

    const size_t undo = mark();
    session->tapKey(XK_z, {XK_Control_L});
    expectLine("Undo: " + std::to_string(plankTo - plankFrom + 1) + " cells", undo);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return rowShows(shot, plankFrom, plankTo, plankY, std::nullopt);
    })) << "the planks are still drawn after Control+Z";
    // Nothing carries the player any more.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    EXPECT_EQ(saveLevel(), levelText(level));
}

TEST_F(PaletteEndToEndTest, KindFourErasesDecorations)
{
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return rowShows(shot, decorationFrom, decorationTo, decorationY, sf::Vector2i(decorationTileX, decorationTileY));
    })) << "the decorations are not drawn";

    session->tapKey(XK_4);
    const size_t from = mark();
    ASSERT_NO_FATAL_FAILURE(dragStroke(decorationFrom, decorationTo, decorationY, "Erased at: "));
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return rowShows(shot, decorationFrom, decorationTo, decorationY, std::nullopt);
    })) << "the decorations are still drawn";
    EXPECT_EQ(countOf(session->output().substr(from), "Erased at: "), 2);

    Level erased = level;
    for (int x = decorationFrom; x <= decorationTo; ++x)
        erased.setBlock(x, decorationY, LevelBlock("Empty", 0, 0, false, false));
    EXPECT_EQ(saveLevel(), levelText(erased));
}

TEST_F(PaletteEndToEndTest, ControlRightTwiceInThePaletteSavesALevelTwoColumnsWider)
{
    ASSERT_NO_FATAL_FAILURE(openPalette());
    const size_t from = mark();
    session->tapKey(XK_Right, {XK_Control_L});
    expectLine("Resized level to 21 x 15", from);
    session->tapKey(XK_Right, {XK_Control_L});
    expectLine("Resized level to 22 x 15", from);

    // The header two columns wider, every row with two "Empty" cells more at its end.
    std::vector<std::string> expected = linesOf(levelText(level));
    ASSERT_EQ(expected.size(), 3u + rows);
    expected[0] = "22,15";
    for (size_t row = 3; row < expected.size(); ++row)
        expected[row] += "Empty,0,0,f,f:Empty,0,0,f,f:";
    EXPECT_EQ(linesOf(saveLevel()), expected);
}

TEST_F(PaletteEndToEndTest, TheStatusLineShowsWhileStepModeIsOn)
{
    // The bottom two rows: ground's dirt, which nothing else covers.
    const sf::IntRect bottom(0, (rows - 2) * cellSize, columns * cellSize, 2 * cellSize);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    const sf::Image before = session->capture(bottom);
    ASSERT_EQ(before.getSize(), sf::Vector2u(bottom.width, bottom.height));
    // Before, the level alone: no line at the defaults.
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return rowShows(shot, 0, columns - 1, rows - 2, dirtTile) && rowShows(shot, 0, columns - 1, rows - 1, dirtTile);
    })) << "the bottom rows do not show the level's dirt alone";

    session->tapKey(XK_y);
    EXPECT_TRUE(waitUntil([&] {
        const sf::Image strip = session->capture(bottom);
        // Its text in white, which the dirt has none of.
        return pictureMismatches(strip, {0, 0}, before) > 0 && boxOfColour(strip, sf::Color::White).has_value();
    })) << "no status line with text at the bottom in step mode";

    session->tapKey(XK_y);
    EXPECT_TRUE(waitUntil([&] { return pictureMismatches(session->capture(bottom), {0, 0}, before) == 0; }))
        << "the bottom of the window is not as before after Y again";
}

// WindowEndToEndTest's EveryCellShowsItsTilePictureOrTheSky compares the
// cells one by one, the top row and the player's cells aside, with no font in
// the folder; this compares every pixel of the window with the font there.
TEST_F(PaletteEndToEndTest, AtTheDefaultsThePictureIsExactlyTheGamesOwn)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    expectDefaultPicture("at the start");

    // The palette opened and closed again leaves nothing behind.
    ASSERT_NO_FATAL_FAILURE(openPalette());
    ASSERT_NO_FATAL_FAILURE(closePalette());
    expectDefaultPicture("after the palette");
}

}

// The game in a window of 1280 x 720, kept from an earlier start: wide
// enough for the palette to dock beside the level.
class DockedPaletteEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        writeFile(folder.file("font.png"), readFile(sourceDir() + "/assets/font.png"));
        std::filesystem::create_directories(folder.file(".config/quillhop"));
        writeFile(folder.file(".config/quillhop/settings"), "grid=off\nwindow=1280x720\n");
        GameSession::Options options;
        options.screen = {1400, 800};
        ASSERT_NO_FATAL_FAILURE(startGame(options));
        ASSERT_EQ(capture().getSize(), sf::Vector2u(1280, 720));
        ASSERT_TRUE(font.loadFromFile(folder.file("font.png")));
    }

    static sf::Vector2i centreOf(const sf::FloatRect& area)
    {
        return sf::Vector2i(static_cast<int>(area.left + area.width / 2), static_cast<int>(area.top + area.height / 2));
    }

    bool tileShows(const sf::Image& shot, sf::Vector2i tile) const
    {
        const sf::Vector2i centre = centreOf(docked.tileArea(tile.x, tile.y));
        return sameColour(shot.getPixel(static_cast<unsigned>(centre.x), static_cast<unsigned>(centre.y)),
            tileColour(tile.x, tile.y));
    }

    // The dock's frame round the brush's picture: a pixel just left of the tile.
    bool framed(const sf::Image& shot, sf::Vector2i tile) const
    {
        const sf::FloatRect area = docked.tileArea(tile.x, tile.y);
        return sameColour(
            shot.getPixel(static_cast<unsigned>(area.left - 1), static_cast<unsigned>(centreOf(area).y)), chosenColour);
    }

    void openDock()
    {
        session->tapKey(XK_Tab);
        ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
            return tileShows(shot, {1, 0}) && tileShows(shot, {5, 5}) && framed(shot, {4, 4});
        })) << "Tab did not dock the palette at the window's right";
    }

    // Pixels of `text` drawn by the game's font at the palette's scale at
    // `origin` that the shot does not show: white where a glyph is lit, the
    // dock's colour between.
    int textMismatches(const sf::Image& shot, const std::string& text, sf::Vector2f origin) const
    {
        int mismatches = 0;
        const int scale = Palette::textScale;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int index = text[i] - ' ';
            for (int y = 0; y < 8 * scale; ++y)
                for (int x = 0; x < 6 * scale; ++x) {
                    const bool lit = font.getPixel(static_cast<unsigned>(index % 16 * 6 + x / scale),
                                         static_cast<unsigned>(index / 16 * 8 + y / scale)).a != 0;
                    const sf::Color shown = shot.getPixel(static_cast<unsigned>(origin.x) + static_cast<unsigned>(i * 6 * scale + x),
                        static_cast<unsigned>(origin.y) + static_cast<unsigned>(y));
                    mismatches += sameColour(shown, lit ? sf::Color::White : dockColour) ? 0 : 1;
                }
        }
        return mismatches;
    }

    std::string saveLevel()
    {
        const size_t from = mark();
        session->tapKey(XK_s, {XK_Control_L});
        expectLine("Saved level to Text.txt", from);
        return savedLevelText();
    }

    const Palette docked = Palette::docked(sf::IntRect(1280 - 236, 0, 236, 720), tileset.getSize());
    const sf::Color chosenColour{255, 210, 70};
    const sf::Color dockColour{20, 16, 28};
    sf::Image font;
};

namespace {

// Docked, the palette leaves the level live beside it: the game goes on and
// the player runs. One click on a tile, a tap, makes it the brush's picture
// and leaves the palette open; the tile under the cursor is named, by its
// place for a tileset not the game's own; a held click in the level paints
// with the picture.
TEST_F(DockedPaletteEndToEndTest, BesideTheLiveLevelItPicksATileWithOneClickAndNamesTheTileUnderTheCursor)
{
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    ASSERT_NO_FATAL_FAILURE(openDock());
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(5)) << "the game stands still beside the docked palette";
    EXPECT_TRUE(runPlayer(XK_Right, 40)) << "Right did not run the player beside the docked palette";

    const sf::Vector2i plank = centreOf(docked.tileArea(2, 2));
    session->movePointer(plank.x, plank.y);
    session->pressButton(1);
    session->releaseButton(1);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return framed(shot, {2, 2}) && !framed(shot, {4, 4}); }))
        << "the click did not make the plank's picture the brush's";
    const sf::Vector2f nameAt = docked.lineOrigin(Palette::dockedListRows() - 1);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return textMismatches(shot, "tile 2,2", nameAt) == 0; }))
        << "the tile under the cursor is not named; " << textMismatches(lastShot, "tile 2,2", nameAt) << " pixels differ";
    EXPECT_TRUE(tileShows(lastShot, {1, 0})) << "the palette closed";

    Level expected = level;
    expected.setBlock(paintX, paintY, LevelBlock("Block", 2, 2, true, false));
    ASSERT_NO_FATAL_FAILURE(pointAtCell(paintX, paintY));
    const size_t from = mark();
    session->pressButton(1);
    expectLine("Platform added at: " + std::to_string(paintX) + "," + std::to_string(paintY), from);
    session->releaseButton(1);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return tileMismatches(shot, tileset, paintX, paintY, 2, 2) == 0 && textMismatches(shot, "tile 2,2", nameAt) > 0;
    })) << "the cell does not show the plank's picture, or the name stayed with the cursor gone";
    EXPECT_EQ(saveLevel(), levelText(expected));
}

// A held drag over four tiles picks them as a stamp of two by two; a tap in
// the level puts it down, each cell the brush's kind with its tile.
TEST_F(DockedPaletteEndToEndTest, ADragOverFourTilesPicksATwoByTwoStampThatATapPutsDown)
{
    ASSERT_NO_FATAL_FAILURE(openDock());
    const sf::Vector2i from = centreOf(docked.tileArea(1, 1));
    const sf::Vector2i to = centreOf(docked.tileArea(2, 2));
    session->movePointer(from.x, from.y);
    session->pressButton(1);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    session->movePointer(to.x, to.y);
    ASSERT_NO_FATAL_FAILURE(waitForUpdates(2));
    size_t mark = this->mark();
    session->releaseButton(1);
    expectLine("Stamp of 2 x 2 cells: a left click puts them down, Escape ends it", mark);
    // The frame goes round all four.
    const sf::FloatRect first = docked.tileArea(1, 1);
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        return sameColour(shot.getPixel(static_cast<unsigned>(first.left - 1), static_cast<unsigned>(first.top + 40)), chosenColour);
    })) << "the stamp's four tiles are not framed";

    ASSERT_NO_FATAL_FAILURE(pointAtCell(5, 3));
    mark = this->mark();
    session->pressButton(1);
    session->releaseButton(1);
    expectLine("Pasted 2 x 2 cells at 5,3", mark);
    Level expected = level;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            expected.setBlock(5 + x, 3 + y, LevelBlock("Block", 1 + x, 1 + y, true, false));
    EXPECT_EQ(saveLevel(), levelText(expected));
}

}
}
