// The level maker's tools in the real window: the palette picking a picture,
// the kinds of brush painting planks the player jumps through and stands on
// and erasing decorations, resizing the grid, the status line, and the
// picture at the defaults, all with the game's own font in its folder.

#include "e2e/GameFixture.h"

#include "game/Palette.h"
#include "level/LevelBlock.h"

#include <X11/keysym.h>

#include <sstream>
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
}
