// The things as the game draws them, in a window made as the game makes its
// own, at zoom 1 and through the zoomed-out picture alike (kept from before
// the run, so it must be drawn anew when the things change how cells look): a walker where it
// walked and not at its cell, a taken gem not at all, a reached checkpoint
// with the picture right of its own.

#include "game/MyGameTestSupport.h"

#include "run/ThingsLevel.h"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

const sf::Color sky(101, 156, 239);

// A tileset of 6 x 6 tiles, each one colour of its own.
sf::Color flatColour(int tileX, int tileY)
{
    return sf::Color(static_cast<sf::Uint8>(20 + 40 * tileX), static_cast<sf::Uint8>(20 + 40 * tileY), 90);
}

sf::Image flatTileset()
{
    sf::Image tileset;
    tileset.create(6 * 32, 6 * 32, sf::Color::Transparent);
    for (int y = 0; y < 6 * 32; ++y)
        for (int x = 0; x < 6 * 32; ++x)
            if (x >= 32 || y >= 32)
                tileset.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), flatColour(x / 32, y / 32));
    return tileset;
}

// The wheel's notches from zoom 1: 0, 1/2 and 1/4.
class ThingsDrawTest : public GameInTempDir, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        if (!haveDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(flatTileset().saveToFile("tiles.png"));
        Level level;
        level.newLevel(20, 15);
        level.tilesetFileName = "tiles.png";
        for (int x = 0; x < 20; ++x)
            level.setBlock(x, 10, LevelBlock("Ground", 1, 0, true, false));
        level.setBlock(checkpoint.x, checkpoint.y, things::brushed("checkpoint"));
        level.setBlock(gem.x, gem.y, things::brushed("gem"));
        level.setBlock(walkerHome.x, walkerHome.y, things::brushed("walker"));
        ASSERT_TRUE(level.save("Test.txt"));
        game.window.create(sf::VideoMode(640, 480, 32), "Quillhop", sf::Style::Close);
        ASSERT_TRUE(game.window.isOpen());
        CaptureStdout();
        game.loadContent();
        game.initialize();
        GetCapturedStdout();
    }

    void TearDown() override
    {
        game.window.close();
        GameInTempDir::TearDown();
    }

    // Where the world point shows in the window as the game draws it now.
    sf::Vector2u windowPixel(sf::Vector2f world) const
    {
        const float zoom = game.camera.zoom();
        const sf::Vector2i scroll = game.camera.scroll();
        return sf::Vector2u(static_cast<unsigned>(world.x * zoom - static_cast<float>(scroll.x)),
            static_cast<unsigned>(world.y * zoom - static_cast<float>(scroll.y)));
    }
    sf::Color shownAt(const sf::Image& frame, sf::Vector2f world) const
    {
        const sf::Vector2u at = windowPixel(world);
        return frame.getPixel(at.x, at.y);
    }
    static sf::Vector2f middleOf(sf::Vector2i cell) { return sf::Vector2f(cell.x * 32.f + 16, cell.y * 32.f + 16); }

    const sf::Vector2i checkpoint{8, 9};
    const sf::Vector2i gem{9, 9};
    const sf::Vector2i walkerHome{16, 9};
    FakeInput input;
    TestGame game;
};

TEST_P(ThingsDrawTest, AWalkerIsDrawnWhereItIsATakenGemNotAtAllAndAReachedCheckpointAsReached)
{
    const LevelBlock checkpointBlock = things::brushed("checkpoint");
    const LevelBlock walkerBlock = things::brushed("walker");
    const LevelBlock gemBlock = things::brushed("gem");
    // Before the run every thing shows at its cell, as the level has it; the
    // zoomed-out picture is drawn and kept.
    game.camera.zoomAt({320, 240}, GetParam());
    game.draw();
    sf::Image frame = windowContents(game.window);
    EXPECT_EQ(shownAt(frame, middleOf(gem)), flatColour(gemBlock.tileX, gemBlock.tileY));
    EXPECT_EQ(shownAt(frame, middleOf(checkpoint)), flatColour(checkpointBlock.tileX, checkpointBlock.tileY));
    EXPECT_EQ(shownAt(frame, middleOf(walkerHome)), flatColour(walkerBlock.tileX, walkerBlock.tileY));

    // Right, until the gem is taken; the walker has come some way towards the start by then.
    input.press(sf::Keyboard::Right);
    CaptureStdout();
    for (int i = 0; i < 200 && game.levelRun().things().gemsTaken() == 0; ++i)
        game.update();
    input.releaseAllKeys();
    for (int i = 0; i < 3; ++i)
        game.update();
    GetCapturedStdout();
    const LevelThings& things = game.levelRun().things();
    ASSERT_EQ(things.gemsTaken(), 1);
    ASSERT_EQ(things.checkpoint(), checkpoint);
    const sf::Vector2f walker = things.walkerPosition(0);
    ASSERT_LT(walker.x, walkerHome.x * 32.f - 32);

    game.draw();
    frame = windowContents(game.window);
    EXPECT_EQ(shownAt(frame, middleOf(gem)), sky);
    EXPECT_EQ(shownAt(frame, middleOf(checkpoint)), flatColour(checkpointBlock.tileX + 1, checkpointBlock.tileY));
    EXPECT_EQ(shownAt(frame, middleOf(walkerHome)), sky);
    EXPECT_EQ(shownAt(frame, walker + sf::Vector2f(16, 16)), flatColour(walkerBlock.tileX, walkerBlock.tileY));
}

INSTANTIATE_TEST_SUITE_P(Zooms, ThingsDrawTest, testing::Values(0, -1, -2),
    [](const testing::TestParamInfo<int>& info) { return "notches" + std::to_string(-info.param); });

} // namespace
