// drawLevel reads and draws only the cells the target can show. These tests
// draw a level larger than the target both ways, through drawLevel and by
// drawing every cell, and require the same pixels.

#include "game/Camera.h"
#include "game/MyGame.h"
#include "support/PixelChecks.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr unsigned targetWidth = 640;
constexpr unsigned targetHeight = 480;
const sf::Color sky(101, 156, 239);

// Held in an optional, so destroyed as what it is, not through its base.
class DrawnGame final : public MyGame {
public:
    using Game::window;
};

class CulledDrawLevelTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        if (IsSkipped())
            return;
        game.emplace();
        ASSERT_TRUE(game->tileset.loadFromImage(patternedTileset()));
        game->tileSprite = sf::Sprite(game->tileset);
        game->level.newLevel(70, 50); // 2240 x 1600 pixels at scale 1
        for (int y = 0; y < game->level.height; ++y)
            for (int x = 0; x < game->level.width; ++x)
                game->level.setBlock(x, y, scatteredBlock(x, y));
        ASSERT_TRUE(culled.create(targetWidth, targetHeight));
        ASSERT_TRUE(everyCell.create(targetWidth, targetHeight));
    }

    // The level as it was drawn before culling: every cell, row-major.
    void drawEveryCell(int tileSize, sf::Vector2f offset, float scale)
    {
        drawEveryCell(everyCell, tileSize, offset, scale);
    }

    void drawEveryCell(sf::RenderTarget& target, int tileSize, sf::Vector2f offset, float scale)
    {
        sf::Sprite sprite(game->tileset);
        for (int y = 0; y < game->level.height; ++y) {
            for (int x = 0; x < game->level.width; ++x) {
                const LevelBlock block = game->level.getBlock(x, y);
                if (block.tileX == 0 && block.tileY == 0)
                    continue;
                sprite.setTextureRect(sf::IntRect(tileSize * block.tileX, tileSize * block.tileY, tileSize, tileSize));
                sprite.setPosition(offset
                    + sf::Vector2f(static_cast<float>(x * tileSize) * scale, static_cast<float>(y * tileSize) * scale));
                sprite.setScale(scale, scale);
                target.draw(sprite, sf::RenderStates::Default);
            }
        }
    }

    ::testing::AssertionResult samePixels(int tileSize, sf::Vector2f offset, float scale)
    {
        culled.clear(sky);
        game->drawLevel(culled, tileSize, offset, scale);
        culled.display();
        return sameAsEveryCell(culled.getTexture().copyToImage(), tileSize, offset, scale);
    }

    ::testing::AssertionResult sameAsEveryCell(const sf::Image& a, int tileSize, sf::Vector2f offset, float scale)
    {
        everyCell.clear(sky);
        drawEveryCell(tileSize, offset, scale);
        everyCell.display();
        return ::samePixels(a, everyCell.getTexture().copyToImage());
    }

    // Needs the display, so it is made only once one is known to be there.
    std::optional<DrawnGame> game;
    sf::RenderTexture culled;
    sf::RenderTexture everyCell;
};

struct Placement {
    const char* what;
    int tileSize;
    sf::Vector2f offset;
    float scale;
};

void PrintTo(const Placement& p, std::ostream* out)
{
    *out << p.what << " (tile " << p.tileSize << ", offset " << p.offset.x << "," << p.offset.y << ", scale "
         << p.scale << ")";
}

class CulledDrawLevelPlacement : public CulledDrawLevelTest, public ::testing::WithParamInterface<Placement> {
};

TEST_P(CulledDrawLevelPlacement, SamePixelsAsDrawingEveryCell)
{
    const Placement& p = GetParam();
    EXPECT_TRUE(samePixels(p.tileSize, p.offset, p.scale));
}

INSTANTIATE_TEST_SUITE_P(Placements, CulledDrawLevelPlacement,
    ::testing::Values(Placement{"as the game draws", 32, {0, 0}, 1.0f},
        Placement{"scrolled right and down by fractions", 32, {-100.5f, -37.25f}, 1.0f},
        Placement{"scrolled to the far corner", 32, {-1600, -1120}, 1.0f},
        Placement{"cells ending exactly on the left and top edges", 32, {-64, -96}, 1.0f},
        Placement{"the level starting inside the target", 32, {250.75f, 180.5f}, 1.0f},
        Placement{"half size", 32, {13, 7}, 0.5f},
        Placement{"half size, scrolled", 32, {-333.3f, -211.7f}, 0.5f},
        Placement{"double size, scrolled", 32, {-300, -200}, 2.0f},
        Placement{"double size, scrolled by fractions", 32, {-1031.5f, -777.25f}, 2.0f},
        Placement{"an odd scale", 32, {-77, -51}, 1.37f},
        Placement{"a tiny scale", 32, {5, 5}, 0.001f},
        Placement{"16-pixel tiles at double size", 16, {-250, -130}, 2.0f},
        Placement{"mirrored by a negative scale", 32, {640, 480}, -1.0f},
        Placement{"mirrored and scrolled", 32, {1500.5f, 900}, -1.0f},
        Placement{"scale 0", 32, {100, 100}, 0.0f},
        Placement{"entirely off to the left and above", 32, {-5000, -4000}, 1.0f},
        Placement{"entirely off to the right and below", 32, {641, 481}, 1.0f},
        Placement{"an offset far beyond the level", 32, {-3.0e9f, 2.0e9f}, 1.0f}),
    [](const ::testing::TestParamInfo<Placement>& info) { return "case" + std::to_string(info.index); });

// Culling follows the target's view, not a fixed window at the origin.
TEST_F(CulledDrawLevelTest, FollowsAMovedView)
{
    const sf::View view(sf::FloatRect(900, 650, targetWidth, targetHeight));
    culled.setView(view);
    everyCell.setView(view);
    EXPECT_TRUE(samePixels(32, {0, 0}, 1.0f));
}

TEST_F(CulledDrawLevelTest, DrawsEveryCellThroughARotatedView)
{
    sf::View view(sf::FloatRect(0, 0, targetWidth, targetHeight));
    view.setRotation(30);
    culled.setView(view);
    everyCell.setView(view);
    EXPECT_TRUE(samePixels(32, {-40, -20}, 1.0f));
}

TEST_F(CulledDrawLevelTest, AnEmptyLevelDrawsNothing)
{
    game->level.newLevel(0, 0);
    culled.clear(sky);
    game->drawLevel(culled, 32, {0, 0}, 1.0f);
    culled.display();
    const sf::Image image = culled.getTexture().copyToImage();
    EXPECT_EQ(image.getPixel(0, 0), sky);
    EXPECT_EQ(image.getPixel(targetWidth - 1, targetHeight - 1), sky);
}

// The visible tiles go to the target in one batch; it must draw the pixels
// that one sprite per tile drew, pictures off the tileset on every side
// included, and through the camera's view at every zoom.
LevelBlock offTilesetBlock(int x, int y)
{
    const unsigned h = (static_cast<unsigned>(x) * 83492791u) ^ (static_cast<unsigned>(y) * 2654435761u);
    if (h % 5 == 0)
        return LevelBlock();
    if (h % 17 == 1)
        return LevelBlock("Far", 100000, static_cast<int>(h % 7), false, false);
    return LevelBlock("Tile", static_cast<int>(h / 5 % 13) - 3, static_cast<int>(h / 65 % 13) - 3, false, false);
}

class BatchedDrawLevelTest : public CulledDrawLevelTest {
protected:
    void SetUp() override
    {
        CulledDrawLevelTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int y = 0; y < game->level.height; ++y)
            for (int x = 0; x < game->level.width; ++x)
                game->level.setBlock(x, y, offTilesetBlock(x, y));
    }
};

struct CameraPlacement {
    const char* what;
    int zoomNotches; // around the window's centre
    sf::Vector2i pan;
};

void PrintTo(const CameraPlacement& p, std::ostream* out)
{
    *out << p.what;
}

class BatchedDrawThroughTheCamera : public BatchedDrawLevelTest,
                                    public ::testing::WithParamInterface<CameraPlacement> {
};

TEST_P(BatchedDrawThroughTheCamera, SamePixelsAsOneSpritePerTile)
{
    const CameraPlacement& p = GetParam();
    Camera camera;
    camera.setLevelSize({game->level.width * 32, game->level.height * 32});
    camera.zoomAt({320, 240}, p.zoomNotches);
    camera.panBy(p.pan);
    culled.setView(camera.view());
    everyCell.setView(camera.view());
    EXPECT_TRUE(samePixels(32, {0, 0}, 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Zooms, BatchedDrawThroughTheCamera,
    ::testing::Values(CameraPlacement{"zoom 1 at the origin", 0, {0, 0}},
        CameraPlacement{"zoom 1, scrolled", 0, {777, 333}}, CameraPlacement{"zoom 2, scrolled", 1, {1001, 555}},
        CameraPlacement{"zoom 1/2, scrolled", -1, {123, 45}},
        CameraPlacement{"zoom 1/4, the whole level and more", -2, {0, 0}}),
    [](const ::testing::TestParamInfo<CameraPlacement>& info) { return "case" + std::to_string(info.index); });

TEST_F(BatchedDrawLevelTest, SamePixelsAsOneSpritePerTileAtOffsetsAndScales)
{
    for (const Placement& p : {Placement{"as the game draws", 32, {0, 0}, 1.0f},
             Placement{"by fractions", 32, {-100.5f, -37.25f}, 1.0f}, Placement{"an odd scale", 32, {-77, -51}, 1.37f},
             Placement{"16-pixel tiles", 16, {-250, -130}, 2.0f}, Placement{"mirrored", 32, {640, 480}, -1.0f}}) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(samePixels(p.tileSize, p.offset, p.scale));
    }
}

// The overload without a target draws into the game's window; the window is
// the reference's target too, since it rasterizes apart from a texture. The
// placements are those the game uses: whole pixels at zoom 1, 2 and 1/4. (At
// a half size every pixel centre falls on the border of two texels, where
// the window's renderer may pick either one from one way of drawing to the
// next, so that zoom is checked in the texture above.)
TEST_F(BatchedDrawLevelTest, IntoTheWindowSamePixelsAsOneSpritePerTile)
{
    sf::RenderWindow& window = game->window;
    window.create(sf::VideoMode(targetWidth, targetHeight, 32), "Quillhop", sf::Style::Close);
    ASSERT_TRUE(window.isOpen());
    const auto contents = [&window] {
        sf::Texture copy;
        copy.create(targetWidth, targetHeight);
        copy.update(window);
        return copy.copyToImage();
    };
    for (const Placement& p :
        {Placement{"as the game draws", 32, {0, 0}, 1.0f}, Placement{"scrolled", 32, {-100, -37}, 1.0f},
            Placement{"double size", 32, {-100, -37}, 2.0f}}) {
        SCOPED_TRACE(p.what);
        window.clear(sky);
        game->drawLevel(p.tileSize, p.offset, p.scale);
        const sf::Image batched = contents();
        window.clear(sky);
        drawEveryCell(window, p.tileSize, p.offset, p.scale);
        EXPECT_TRUE(::samePixels(batched, contents()));
    }
    for (int notches : {1, 0, -2}) {
        SCOPED_TRACE(notches);
        Camera camera;
        camera.setLevelSize({game->level.width * 32, game->level.height * 32});
        camera.zoomAt({320, 240}, notches);
        camera.panBy({101, 37});
        window.setView(camera.view());
        window.clear(sky);
        game->drawLevel(32, {0, 0}, 1);
        const sf::Image batched = contents();
        window.clear(sky);
        drawEveryCell(window, 32, {0, 0}, 1);
        EXPECT_TRUE(::samePixels(batched, contents()));
    }
    window.close();
}

}
