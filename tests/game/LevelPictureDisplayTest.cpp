// The zoomed-out level is copied from a picture kept off-screen. In a window
// made as the game makes its own, the copy must show the pixels that drawing
// the tiles straight into the window shows, wherever the view moves, and
// must be drawn anew as soon as a cell it shows changes, however it changed.

#include "game/Camera.h"
#include "game/LevelPicture.h"
#include "game/MyGameTestSupport.h"
#include "game/ShrunkTileset.h"
#include "level/EditHistory.h"
#include "support/PixelChecks.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr unsigned windowWidth = 640;
constexpr unsigned windowHeight = 480;
const sf::Color sky(101, 156, 239);

class LevelPictureTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        if (IsSkipped())
            return;
        game.emplace();
        // Multisampled, as the game's window is.
        sf::ContextSettings settings(0, 0, 8, 2, 0);
        game->window.create(sf::VideoMode(windowWidth, windowHeight, 32), "Quillhop", sf::Style::Close, settings);
        ASSERT_TRUE(game->window.isOpen());
        ASSERT_TRUE(game->tileset.loadFromImage(patternedTileset()));
        game->tileSprite = sf::Sprite(game->tileset);
        fillLevel(200, 120); // 1600 x 960 window pixels at zoom 1/4
    }

    void TearDown() override
    {
        if (game)
            game->window.close();
    }

    void fillLevel(int width, int height)
    {
        game->level.newLevel(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                game->level.setBlock(x, y, scatteredBlock(x, y));
        camera.setLevelSize({width * 32, height * 32});
    }

    void zoom(int notches) { camera.zoomAt({320, 240}, notches); }

    // Draws through the picture; nullopt when it declined to draw.
    std::optional<sf::Image> throughPicture()
    {
        sf::RenderWindow& window = game->window;
        window.setView(camera.view());
        window.clear(sky);
        const bool drawn = picture.draw(window, camera, game->level, game->tileset, sky, sky,
            [this](sf::RenderTarget& target, const sf::Texture& tileset, int tileSize) {
                game->drawLevel(target, tileset, tileSize, {0, 0}, 1.0f);
            });
        // The window's own view is left as it was.
        EXPECT_EQ(window.getView().getCenter(), camera.view().getCenter());
        if (!drawn)
            return std::nullopt;
        return windowContents(game->window);
    }

    // The reference: the level drawn straight into a texture of the window's
    // size from the tileset shrunk to the zoom, texel for pixel, shifted by the scroll.
    sf::Image drawnDirectly()
    {
        const int factor = static_cast<int>(std::lround(1 / camera.zoom()));
        sf::Texture shrunk;
        EXPECT_TRUE(shrunk.loadFromImage(ShrunkTileset::shrink(patternedTileset(), factor)));
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(windowWidth, windowHeight));
        target.clear(sky);
        const sf::Vector2i scroll = camera.scroll();
        game->drawLevel(target, shrunk, 32 / factor,
            sf::Vector2f(-static_cast<float>(scroll.x), -static_cast<float>(scroll.y)), 1.0f);
        target.display();
        return target.getTexture().copyToImage();
    }

    ::testing::AssertionResult showsTheLevelTexelForPixel()
    {
        const std::optional<sf::Image> copied = throughPicture();
        if (!copied)
            return ::testing::AssertionFailure() << "the picture drew nothing";
        return samePixels(*copied, drawnDirectly());
    }

    std::optional<TestGame> game;
    Camera camera;
    LevelPicture picture;
};

TEST_F(LevelPictureTest, LeavesZoomOneAndAboveToTheDirectDrawing)
{
    for (const int notches : {0, 1}) {
        SCOPED_TRACE(notches);
        camera = Camera();
        camera.setLevelSize({game->level.width * 32, game->level.height * 32});
        zoom(notches);
        camera.panBy({100, 50});
        ASSERT_FALSE(throughPicture());
        EXPECT_FALSE(picture.lastDrawRedrew());
        // Nothing was drawn over the cleared window.
        const sf::Image contents = windowContents(game->window);
        for (const sf::Vector2u at : {sf::Vector2u(0, 0), sf::Vector2u(320, 240), sf::Vector2u(639, 479)})
            EXPECT_EQ(contents.getPixel(at.x, at.y), sky);
    }
}

struct Walk {
    const char* what;
    int zoomNotches;
    std::vector<sf::Vector2i> pans; // one after the other, each then drawn
};

void PrintTo(const Walk& walk, std::ostream* out)
{
    *out << walk.what;
}

class LevelPictureWalk : public LevelPictureTest, public ::testing::WithParamInterface<Walk> {
};

// Every step of each walk shows the direct drawing's pixels, whether it only
// moved the copy or left the picture and had it drawn again.
TEST_P(LevelPictureWalk, EveryStepShowsWhatADirectDrawingShows)
{
    zoom(GetParam().zoomNotches);
    EXPECT_TRUE(showsTheLevelTexelForPixel()) << "before any pan";
    for (const sf::Vector2i pan : GetParam().pans) {
        camera.panBy(pan);
        EXPECT_TRUE(showsTheLevelTexelForPixel())
            << "after a pan by " << pan.x << "," << pan.y << " to " << camera.scroll().x << "," << camera.scroll().y;
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, LevelPictureWalk,
    ::testing::Values(Walk{"half size, by odd pixels", -1, {{1, 0}, {0, 1}, {37, 23}, {-91, 5}, {159, -159}}},
        Walk{"quarter size, by odd pixels", -2, {{1, 1}, {-3, 2}, {77, -41}, {160, 0}, {0, 160}}},
        Walk{"quarter size, out of the picture and back", -2, {{400, 300}, {-400, -300}, {-161, 0}, {161, 0}}},
        Walk{"quarter size, to each corner", -2, {{100000, 0}, {0, 100000}, {-100000, 0}, {0, -100000}}}),
    [](const ::testing::TestParamInfo<Walk>& info) { return "case" + std::to_string(info.index); });

TEST_F(LevelPictureTest, ALevelSmallerThanTheWindowSitsInItsMiddle)
{
    fillLevel(40, 30); // 320 x 240 window pixels at zoom 1/4
    zoom(-2);
    ASSERT_LT(camera.scroll().x, 0);
    EXPECT_TRUE(showsTheLevelTexelForPixel());
    const sf::Image contents = windowContents(game->window);
    EXPECT_EQ(contents.getPixel(0, 0), sky);
    EXPECT_EQ(contents.getPixel(639, 479), sky);
}

TEST_F(LevelPictureTest, CopiesWithoutDrawingAgainWhileTheViewStaysInside)
{
    zoom(-2);
    ASSERT_TRUE(throughPicture());
    EXPECT_TRUE(picture.lastDrawRedrew());
    ASSERT_TRUE(throughPicture());
    EXPECT_FALSE(picture.lastDrawRedrew());
    // The picture reaches `margin` pixels beyond the window on every side.
    camera.panBy({LevelPicture::margin, LevelPicture::margin});
    ASSERT_TRUE(throughPicture());
    EXPECT_FALSE(picture.lastDrawRedrew());
    camera.panBy({1, 0});
    ASSERT_TRUE(throughPicture());
    EXPECT_TRUE(picture.lastDrawRedrew());
    // Another zoom is another picture.
    zoom(1);
    ASSERT_TRUE(throughPicture());
    EXPECT_TRUE(picture.lastDrawRedrew());
}

struct Change {
    const char* what;
    std::function<void(Level&, EditHistory&)> make;
    bool changesPixels;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.what;
}

class LevelPictureChange : public LevelPictureTest, public ::testing::WithParamInterface<Change> {
};

// The view at zoom 1/4 shows cells 60 to 139 and 30 to 89; (100, 60) is empty
// and (101, 61) is not. Cell (50, 60) is left of the view, in the picture's
// margin; the picture's first column is 40, its last row 109, its last column 159.
TEST_P(LevelPictureChange, IsShownOnTheNextFrame)
{
    zoom(-2);
    camera.panBy({100 * 8 - 320, 60 * 8 - 240});
    ASSERT_TRUE(throughPicture());
    EditHistory history;
    GetParam().make(game->level, history);
    EXPECT_TRUE(showsTheLevelTexelForPixel());
    EXPECT_EQ(picture.lastDrawRedrew(), GetParam().changesPixels);
}

const LevelBlock painted("Block", 5, 4, true, false);

INSTANTIATE_TEST_SUITE_P(Changes, LevelPictureChange,
    ::testing::Values(Change{"a cell painted in view", [](Level& l, EditHistory& h) { h.setBlock(l, 100, 60, painted); }, true},
        Change{"a cell erased in view", [](Level& l, EditHistory& h) { h.setBlock(l, 101, 61, LevelBlock()); }, true},
        Change{"a cell painted in the margin", [](Level& l, EditHistory& h) { h.setBlock(l, 50, 60, painted); }, true},
        Change{"the picture's left edge", [](Level& l, EditHistory& h) { h.setBlock(l, 40, 61, painted); }, true},
        Change{"the picture's bottom-right corner", [](Level& l, EditHistory& h) { h.setBlock(l, 159, 109, painted); },
            true},
        Change{"a paint undone",
            [](Level& l, EditHistory& h) {
                h.setBlock(l, 100, 60, painted);
                h.endStroke();
                h.undo(l); // before the next frame: the cell is as the picture has it

            },
            false},
        Change{"only the flags of a cell, its picture kept",
            [](Level& l, EditHistory& h) {
                LevelBlock block = l.getBlock(101, 61);
                block.solid = !block.solid;
                block.name = "Renamed";
                h.setBlock(l, 101, 61, block);
            },
            false},
        Change{"a column removed", [](Level& l, EditHistory& h) { h.resize(l, -1, 0); }, true},
        Change{"a row added", [](Level& l, EditHistory& h) { h.resize(l, 0, 1); }, true},
        Change{"a new empty level", [](Level& l, EditHistory& h) { h.newLevel(l, 20, 15); }, true},
        Change{"a cell set straight in the grid",
            [](Level& l, EditHistory&) { l.blocks[l.indexOf(101, 61)] = painted; }, true}),
    [](const ::testing::TestParamInfo<Change>& info) { return "case" + std::to_string(info.index); });

// A change the picture holds but the view does not show yet appears when the
// view moves to it, without the picture being drawn again on the way.
TEST_F(LevelPictureTest, AChangeInTheMarginShowsOnceTheViewReachesIt)
{
    zoom(-2);
    camera.panBy({100 * 8 - 320, 60 * 8 - 240});
    ASSERT_TRUE(throughPicture());
    EditHistory history;
    // Left of the window by 100 pixels, inside the picture's 160.
    const int cellX = (camera.scroll().x - 100) / 8;
    history.setBlock(game->level, cellX, 60, painted);
    ASSERT_TRUE(throughPicture());
    ASSERT_TRUE(picture.lastDrawRedrew());
    camera.panBy({-120, 0});
    EXPECT_TRUE(showsTheLevelTexelForPixel());
    EXPECT_FALSE(picture.lastDrawRedrew());
}

}
