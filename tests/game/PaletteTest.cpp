#include "game/Palette.h"

#include "game/Controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const sf::Vector2u window(640, 480);

TEST(Palette, TheTilesetIsScaledToFitByAWholeFactorWhenItCan)
{
    struct Case {
        sf::Vector2u tileset;
        float scale;
        sf::Vector2i tiles;
    };
    for (const Case& c : std::vector<Case>{
             {{192, 192}, 2, {6, 6}},         // the game's tileset: 384 pixels of 388 x 424
             {{64, 64}, 6, {2, 2}},           // 388 / 64 is 6.06
             {{32, 424}, 1, {1, 13}},         // 13 tiles are 416 pixels: exactly 1
             {{200, 100}, 2, {6, 3}},         // partial tiles at the edges are left out
             {{512, 256}, 388.f / 512, {16, 8}}, // too big: shrunk to the width
             {{96, 848}, 424.f / 832, {3, 26}},  // too big: shrunk to the height
         }) {
        SCOPED_TRACE(testing::Message() << c.tileset.x << " x " << c.tileset.y);
        const Palette palette(window, c.tileset);
        EXPECT_EQ(palette.scale(), c.scale);
        EXPECT_EQ(palette.tiles(), c.tiles);
        EXPECT_EQ(palette.origin(), sf::Vector2f(16, 16));
    }
}

TEST(Palette, AClickPicksTheTileUnderItAtItsScale)
{
    struct Case {
        sf::Vector2u tileset;
        sf::Vector2i click;
        std::optional<sf::Vector2i> tile;
    };
    const std::vector<Case> cases = {
        // Scale 2: tile (x, y) covers 64 x 64 pixels from (16 + 64 x, 16 + 64 y).
        {{192, 192}, {16, 16}, sf::Vector2i(0, 0)},
        {{192, 192}, {79, 79}, sf::Vector2i(0, 0)},
        {{192, 192}, {80, 79}, sf::Vector2i(1, 0)},
        {{192, 192}, {79, 80}, sf::Vector2i(0, 1)},
        {{192, 192}, {16 + 4 * 64 + 10, 16 + 4 * 64 + 63}, sf::Vector2i(4, 4)},
        {{192, 192}, {399, 399}, sf::Vector2i(5, 5)},
        // Outside the tiles: the margin, the list beside them, below them, off the window.
        {{192, 192}, {15, 100}, std::nullopt},
        {{192, 192}, {100, 15}, std::nullopt},
        {{192, 192}, {400, 100}, std::nullopt},
        {{192, 192}, {100, 400}, std::nullopt},
        {{192, 192}, {500, 30}, std::nullopt},
        {{192, 192}, {-40, -40}, std::nullopt},
        // Scale 6: tiles of 192 pixels.
        {{64, 64}, {16 + 191, 16 + 192}, sf::Vector2i(0, 1)},
        {{64, 64}, {16 + 384, 20}, std::nullopt},
        // A partial tile at the edge cannot be picked.
        {{200, 100}, {16 + 6 * 64 + 2, 20}, std::nullopt},
        {{200, 100}, {16 + 6 * 64 - 1, 20}, sf::Vector2i(5, 0)},
        // Shrunk by 388 / 512: a tile is 24.25 pixels.
        {{512, 256}, {16 + 24, 16}, sf::Vector2i(0, 0)},
        {{512, 256}, {16 + 25, 16}, sf::Vector2i(1, 0)},
        {{512, 256}, {16 + 387, 16 + 193}, sf::Vector2i(15, 7)},
        {{512, 256}, {16 + 388, 16}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tileset.x << " x " << c.tileset.y << " at " << c.click.x << ","
                                        << c.click.y);
        const Palette palette(window, c.tileset);
        EXPECT_EQ(palette.tileAt(c.click), c.tile);
    }
}

TEST(Palette, EveryTileAreaPicksItsOwnTile)
{
    const Palette palette(window, {192, 192});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const sf::FloatRect area = palette.tileArea(x, y);
            EXPECT_EQ(area.width, 64.f);
            const sf::Vector2i first(static_cast<int>(area.left), static_cast<int>(area.top));
            const sf::Vector2i last = first + sf::Vector2i(63, 63);
            EXPECT_EQ(palette.tileAt(first), sf::Vector2i(x, y));
            EXPECT_EQ(palette.tileAt(last), sf::Vector2i(x, y));
        }
}

TEST(Palette, WithoutATilesetNothingCanBePicked)
{
    const Palette palette(window, {0, 0});
    EXPECT_EQ(palette.tiles(), sf::Vector2i(0, 0));
    EXPECT_EQ(palette.tileAt({16, 16}), std::nullopt);
}

TEST(Palette, TheListNamesTheKindsByTheirKeysAndTheLevelsSize)
{
    EXPECT_EQ(Palette::kindLine(Brush::Kind::Block), "1 block");
    EXPECT_EQ(Palette::kindLine(Brush::Kind::Platform), "2 platform");
    EXPECT_EQ(Palette::kindLine(Brush::Kind::Decoration), "3 decoration");
    EXPECT_EQ(Palette::kindLine(Brush::Kind::Eraser), "4 eraser");
    EXPECT_EQ(Palette::sizeLine(4096, 1), "level 4096 x 1");
}

TEST(Palette, EveryLegendLineFitsTheListAndTheListFitsBesideTheTiles)
{
    const Palette palette({640, 480}, {192, 192});
    int lines = 0;
    for (const Control& control : Control::all()) {
        if (control.paletteLabel.empty())
            continue;
        EXPECT_LE(control.paletteLabel.size(), static_cast<std::size_t>(Palette::sideColumns)) << control.paletteLabel;
        ++lines;
    }
    EXPECT_GT(lines, 0);
    // Below the tiles' bottom edge nothing of the list may show.
    EXPECT_LE(palette.lineOrigin(Palette::legendRow + lines).y, palette.tileArea(0, palette.tiles().y).top);
}

} // namespace

namespace {

// Docked in a strip at the window's right, the palette shows the tileset at
// its own size from the strip's corner, its list below the tiles; a tileset
// wider than the strip's room, or a window too low for tiles and list, shrinks
// the tiles. The nearest tile to a pixel is where a drag over them has got to.
TEST(Palette, DockedItShowsTheTilesetAtItsSizeWithTheListBelow)
{
    struct Case {
        const char* what;
        sf::IntRect dock;
        sf::Vector2u tileset;
        float scale;
    };
    const std::vector<Case> cases = {
        {"our tileset, a tall window", {1044, 0, 236, 720}, {192, 192}, 1},
        {"a tileset wider than the room", {700, 0, 416, 720}, {768, 64}, 384.f / 768},
        {"a low window", {1044, 0, 236, 560}, {192, 192}, (560.f - 32 - 40 - static_cast<float>(Palette::dockedListRows() * 24)) / 192},
        {"a window lower still: a quarter at the most", {1044, 0, 236, 300}, {192, 192}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Palette palette = Palette::docked(c.dock, c.tileset);
        EXPECT_TRUE(palette.isDocked());
        EXPECT_EQ(palette.scale(), c.scale);
        EXPECT_EQ(palette.origin(), sf::Vector2f(static_cast<float>(c.dock.left + 16), 16));
        EXPECT_EQ(palette.lineOrigin(0).x, palette.origin().x);
        EXPECT_EQ(palette.lineOrigin(0).y, palette.origin().y + static_cast<float>(c.tileset.y / 32 * 32) * c.scale + 16);
        // The list's last line, the tile's name, ends above the status line's room.
        if (c.scale > 0.25f)
            EXPECT_LE(palette.lineOrigin(Palette::dockedListRows()).y, static_cast<float>(c.dock.height - 40));
        EXPECT_TRUE(palette.covers({c.dock.left, 0}));
        EXPECT_FALSE(palette.covers({c.dock.left - 1, 0}));
    }

    const Palette palette = Palette::docked({1044, 0, 236, 720}, {192, 192});
    struct Pixel {
        sf::Vector2i at;
        std::optional<sf::Vector2i> tile;
        sf::Vector2i nearest;
    };
    for (const Pixel& p : std::vector<Pixel>{{{1060, 16}, sf::Vector2i(0, 0), {0, 0}},
             {{1060 + 32 * 5 + 31, 16 + 32 * 5 + 31}, sf::Vector2i(5, 5), {5, 5}},
             {{1059, 100}, std::nullopt, {0, 2}}, {{1279, 100}, std::nullopt, {5, 2}},
             {{1100, 700}, std::nullopt, {1, 5}}, {{0, 0}, std::nullopt, {0, 0}}}) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        EXPECT_EQ(palette.tileAt(p.at), p.tile);
        EXPECT_EQ(palette.nearestTile(p.at), p.nearest);
    }
}

} // namespace
