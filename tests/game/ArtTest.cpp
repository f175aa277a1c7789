#include "editor/BrushKind.h"
#include "game/GameIcon.h"
#include "game/Palette.h"
#include "game/TileNames.h"
#include "support/TestHelpers.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

constexpr unsigned tileSize = 32;

bool loadAsset(const std::string& name, sf::Image& image)
{
    return image.loadFromFile(sourceDir() + "/assets/" + name);
}

unsigned opaquePixels(const sf::Image& image, unsigned column, unsigned row)
{
    unsigned count = 0;
    for (unsigned y = 0; y < tileSize; ++y)
        for (unsigned x = 0; x < tileSize; ++x)
            count += image.getPixel(column * tileSize + x, row * tileSize + y).a != 0;
    return count;
}

TEST(Art, TilesetIsAGridOfCells)
{
    sf::Image tileset;
    ASSERT_TRUE(loadAsset("tiles.png", tileset));
    EXPECT_EQ(0u, tileset.getSize().x % tileSize);
    EXPECT_EQ(0u, tileset.getSize().y % tileSize);
    EXPECT_GE(tileset.getSize().x, 6 * tileSize);
    EXPECT_GE(tileset.getSize().y, 6 * tileSize);
}

TEST(Art, TilesetHasTheCellsTheGameDrawsItself)
{
    sf::Image tileset;
    ASSERT_TRUE(loadAsset("tiles.png", tileset));
    ASSERT_GE(tileset.getSize().x, 5 * tileSize);
    ASSERT_GE(tileset.getSize().y, 5 * tileSize);
    // Cell (0, 0) means "no picture" and is never drawn.
    EXPECT_EQ(0u, opaquePixels(tileset, 0, 0));
    // The tile that slides along the top edge.
    EXPECT_GT(opaquePixels(tileset, 2, 0), tileSize * tileSize / 4);
    // The editor's block is solid everywhere, so it is painted edge to edge.
    EXPECT_EQ(tileSize * tileSize, opaquePixels(tileset, 4, 4));
}

// The palette names our pictures from a table of its own: a name for every
// picture painted and none for a cell left clear, each short enough for a
// line of the docked palette, and the pictures the goal and the start bring
// are the flag and the signpost.
TEST(Art, EveryPictureOfOurTilesetHasANameAndEveryNameAPicture)
{
    sf::Image tileset;
    ASSERT_TRUE(loadAsset("tiles.png", tileset));
    EXPECT_TRUE(TileNames::isOurs(tileset)) << "the tileset's digest is " << TileNames::digestOf(tileset);
    for (unsigned row = 0; row < tileset.getSize().y / tileSize; ++row)
        for (unsigned column = 0; column < tileset.getSize().x / tileSize; ++column) {
            SCOPED_TRACE("tile " + std::to_string(column) + "," + std::to_string(row));
            const std::string name = TileNames::ofOurs(sf::Vector2i(static_cast<int>(column), static_cast<int>(row)));
            EXPECT_EQ(name.empty(), opaquePixels(tileset, column, row) == 0) << name;
            EXPECT_LE(name.size(), static_cast<std::size_t>(Palette::sideColumns));
        }
    EXPECT_EQ(TileNames::ofOurs({6, 0}), "") << "beyond the tileset";
    const BrushKind& goal = BrushKind::of(BrushKind::Id::Goal);
    const BrushKind& start = BrushKind::of(BrushKind::Id::Start);
    EXPECT_EQ(TileNames::ofOurs({goal.firstTileX, goal.firstTileY}), "flag");
    EXPECT_EQ(TileNames::ofOurs({start.firstTileX, start.firstTileY}), "signpost");

    // A pixel changed is another tileset, named by place.
    sf::Image changed = tileset;
    changed.setPixel(40, 10, sf::Color(1, 2, 3));
    EXPECT_FALSE(TileNames::isOurs(changed));
    EXPECT_FALSE(TileNames::isOurs(sf::Image()));
    EXPECT_EQ(TileNames::line({1, 0}, true), "grass");
    EXPECT_EQ(TileNames::line({1, 0}, false), "tile 1,0");
    EXPECT_EQ(TileNames::line({4, 5}, true), "tile 4,5") << "a cell left clear";
}

TEST(Art, PlayerPictureIsSixteenSquare)
{
    // The player is drawn turned about picture point (8, 8), the centre only of a 16 x 16 image.
    sf::Image player;
    ASSERT_TRUE(loadAsset("player.png", player));
    EXPECT_EQ(sf::Vector2u(16, 16), player.getSize());
}

TEST(Art, IconIsAThirtyTwoSquarePictureAndTheGameCarriesItUnchanged)
{
    sf::Image icon;
    ASSERT_TRUE(loadAsset("icon.png", icon));
    ASSERT_EQ(sf::Vector2u(32, 32), icon.getSize());
    EXPECT_EQ(0, icon.getPixel(0, 0).a); // round: a taskbar's background shows in the corners
    EXPECT_EQ(255, icon.getPixel(16, 16).a);

    const sf::Image carried = GameIcon::image();
    ASSERT_EQ(icon.getSize(), carried.getSize());
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x)
            ASSERT_EQ(icon.getPixel(x, y), carried.getPixel(x, y)) << "pixel " << x << "," << y;
}

TEST(Art, DesktopIconsAreRoundAndTheLargeOnesAreTheWindowIconScaledByWholeFactors)
{
    sf::Image icon;
    ASSERT_TRUE(loadAsset("icon.png", icon));
    struct Case {
        const char* name;
        unsigned size;
        unsigned factor; // of the 32 px icon; 0 for one drawn at its own size
    };
    for (const Case& c : {Case{"icon-16.png", 16, 0}, Case{"icon-48.png", 48, 0}, Case{"icon-64.png", 64, 2},
             Case{"icon-128.png", 128, 4}}) {
        SCOPED_TRACE(c.name);
        sf::Image picture;
        ASSERT_TRUE(loadAsset(c.name, picture));
        ASSERT_EQ(sf::Vector2u(c.size, c.size), picture.getSize());
        EXPECT_EQ(0, picture.getPixel(0, 0).a);
        EXPECT_EQ(0, picture.getPixel(c.size - 1, 0).a);
        EXPECT_EQ(255, picture.getPixel(c.size / 2, c.size / 2).a);
        int mismatches = 0;
        for (unsigned y = 0; y < c.size && c.factor != 0; ++y)
            for (unsigned x = 0; x < c.size; ++x)
                mismatches += picture.getPixel(x, y) != icon.getPixel(x / c.factor, y / c.factor);
        EXPECT_EQ(0, mismatches);
    }
}

// The pictures and levels of assets/ are what tools/makeart.cpp paints now,
// so a change to either shows up as a change to both.
TEST(Art, MakeartWritesEveryAssetByteForByte)
{
    TempDir painted;
    const std::string command = std::string("'") + QUILLHOP_MAKEART + "' '" + painted.path() + "'";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(painted.path())) {
        const std::string name = entry.path().filename().string();
        names.insert(name);
        EXPECT_TRUE(readFile(entry.path().string()) == readFile(sourceDir() + "/assets/" + name)) << name;
    }
    for (const char* name : {"tiles.png", "player.png", "font.png", "icon.png", "icon-16.png", "icon-48.png",
             "icon-64.png", "icon-128.png", "Test.txt", "Meadow.txt"})
        EXPECT_TRUE(names.count(name)) << name << " is not painted";
}

TEST(Art, FontHasAGlyphForEveryPrintableCharacterInItsCell)
{
    sf::Image font;
    ASSERT_TRUE(loadAsset("font.png", font));
    ASSERT_EQ(sf::Vector2u(16 * 6, 6 * 8), font.getSize());
    for (char c = ' '; c <= '~'; ++c) {
        SCOPED_TRACE(std::string(1, c));
        const int index = c - ' ';
        const unsigned left = static_cast<unsigned>(index % 16 * 6);
        const unsigned top = static_cast<unsigned>(index / 16 * 8);
        unsigned lit = 0;
        for (unsigned y = 0; y < 8; ++y)
            for (unsigned x = 0; x < 6; ++x) {
                const sf::Color pixel = font.getPixel(left + x, top + y);
                // White or clear only, so the game's tint gives exact colours;
                // the sixth column is the gap between letters.
                EXPECT_TRUE(pixel == sf::Color(255, 255, 255) || pixel.a == 0);
                if (x == 5) {
                    EXPECT_EQ(pixel.a, 0) << "row " << y;
                }
                lit += pixel.a != 0;
            }
        EXPECT_EQ(lit == 0, c == ' ');
    }
}

} // namespace
