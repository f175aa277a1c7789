#include "objects/Player.h"

#include "doubles/FakeInput.h"
#include "objects/ObjectTestSupport.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

// One run through a small level, a few hundred updates long: the regression net for the whole
// movement. Every expected value below was worked out from the movement rules by hand; the
// comments give the reasoning at each turn.
//
//   rows 0-9   open sky
//   row 10     platforms in columns 5-8 (x 160-288, y 320-352)
//   rows 11-12 a wall in column 15 (x 480-512, y 352-416)
//   row 13     solid floor across the grid (y 416-448)
namespace {

class PlayerScenarioTest : public testing::Test {
protected:
    PlayerScenarioTest()
    {
        for (int x = 0; x < level.width; ++x)
            level.setBlock(x, 13, solidBlock());
        for (int x = 5; x <= 8; ++x)
            level.setBlock(x, 10, platformBlock());
        level.setBlock(15, 11, solidBlock());
        level.setBlock(15, 12, solidBlock());
        SolidObject::stepKeyWasDown = false;
    }

    void hold(const std::vector<sf::Keyboard::Key>& keys)
    {
        input.releaseAllKeys();
        for (sf::Keyboard::Key key : keys)
            input.press(key);
    }

    void pressSpace()
    {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key = {sf::Keyboard::Space, false, false, false, false};
        player.handleEvent(event);
    }

    // Runs `count` updates and returns one coordinate after each.
    std::vector<float> advance(int count, bool horizontal = false)
    {
        std::vector<float> path;
        for (int update = 0; update < count; ++update) {
            player.update(level);
            path.push_back(horizontal ? player.position.x : player.position.y);
        }
        return path;
    }

    FakeInput input;
    Level level = levelWith({});
    Player player{sf::Vector2f(192, 400)};
};

TEST_F(PlayerScenarioTest, JumpOntoThePlatformDropThroughWalkToTheWallAndJumpBesideIt)
{
    // Standing: the first update finds the floor under both columns the box touches (5 by its edge, 6).
    EXPECT_EQ(advance(3), (std::vector<float>{400, 400, 400}));
    EXPECT_TRUE(player.isOnGround());
    EXPECT_EQ(player.velocity, sf::Vector2f(0, 0));
    EXPECT_EQ(fields(storedContacts(player)),
        fields(Records{ContactRecord(5, 13, solidBlock(), Down), ContactRecord(6, 13, solidBlock(), Down)}));

    // Ground jump under the platform. The first update still counts as grounded, so no gravity:
    // -10, then -9.5, -9 ... moved by their whole pixels; straight up passes the platform.
    // After 16 updates the bottom is exactly on the platform's top while still rising (-2.5):
    // that counts as standing, so the next update adds no gravity and moves by -2 again.
    pressSpace();
    EXPECT_EQ(advance(16), (std::vector<float>{390, 381, 372, 364, 356, 349, 342, 336, 330, 325, 320, 316, 312,
                               309, 306, 304}));
    EXPECT_TRUE(player.isOnGround());
    EXPECT_EQ(player.velocity.y, -2.5f);

    // Apex: -2.5, -2, -1.5, -1 take it to 298, where -0.5, 0 and 0.5 don't move it.
    EXPECT_EQ(advance(6), (std::vector<float>{302, 300, 299, 298, 298, 298}));
    EXPECT_FALSE(player.isOnGround());
    EXPECT_EQ(player.velocity.y, 0.f);

    // Falling back: 0.5, 1, 1.5, 2, 2.5 and the platform carries it at 304.
    EXPECT_EQ(advance(5), (std::vector<float>{298, 299, 300, 302, 304}));
    EXPECT_TRUE(player.isOnGround());
    EXPECT_EQ(player.velocity, sf::Vector2f(0, 0));
    EXPECT_EQ(fields(storedContacts(player)),
        fields(Records{ContactRecord(5, 10, platformBlock(), Down), ContactRecord(6, 10, platformBlock(), Down)}));
    EXPECT_EQ(advance(3), (std::vector<float>{304, 304, 304}));

    // Drop through: Down steps one pixel into the platform and gravity starts at once. The
    // platform would pull the box back by as much as it overlaps, never less than the move,
    // so it falls on: 0.5, 1, 1.5 ... until 10 meets the floor at 400. Down on the solid
    // floor then does nothing.
    hold({sf::Keyboard::Down});
    EXPECT_EQ(advance(22), (std::vector<float>{305, 306, 307, 309, 311, 314, 317, 321, 325, 330, 335, 341, 347,
                               354, 361, 369, 377, 386, 395, 400, 400, 400}));
    EXPECT_TRUE(player.isOnGround());
    EXPECT_EQ(player.position.x, 192.f);

    // Walk right: 0.5, 1 ... 5 moves by 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, then 5 a step to 462;
    // the next step meets the wall's face at 480 after 2 pixels.
    hold({sf::Keyboard::Right});
    const std::vector<float> runUp = advance(10, true);
    EXPECT_EQ(runUp, (std::vector<float>{192, 193, 194, 196, 198, 201, 204, 208, 212, 217}));
    EXPECT_EQ(player.velocity.x, 5.f);
    const std::vector<float> run = advance(50, true);
    EXPECT_EQ(run[48], 462.f);
    EXPECT_EQ(run[49], 464.f);
    EXPECT_TRUE(player.isBlockedRight());
    EXPECT_EQ(player.velocity.x, 0.f);
    // The floor cell under the wall is covered by it and doesn't report.
    EXPECT_EQ(fields(storedContacts(player)),
        fields(Records{ContactRecord(14, 13, solidBlock(), Down), ContactRecord(15, 12, solidBlock(), Right)}));

    // Pushing on against the wall adds no speed.
    EXPECT_EQ(advance(3, true), (std::vector<float>{464, 464, 464}));
    EXPECT_EQ(player.velocity.x, 0.f);
    EXPECT_FALSE(player.facingLeft);

    // Jump beside the wall. After 8 updates the bottom (352) meets the wall's top, and the box's
    // right edge its left edge: standing on the corner, mid-jump, one more update without gravity.
    hold({});
    pressSpace();
    EXPECT_EQ(advance(8), (std::vector<float>{390, 381, 372, 364, 356, 349, 342, 336}));
    EXPECT_TRUE(player.isOnGround());
    EXPECT_FALSE(player.isBlockedRight()) << "the sides meet only at the corner";
    EXPECT_EQ(advance(14), (std::vector<float>{330, 324, 319, 314, 310, 306, 303, 300, 298, 296, 295, 294, 294, 294}));
    EXPECT_EQ(player.velocity.y, 0.f);

    // Air jump at the top of the arc, and one whole turn of the spin before landing on the floor.
    pressSpace();
    const std::vector<float> flight = advance(35);
    EXPECT_EQ(player.spinAngle, 350.f);
    const std::vector<float> expectedFlight{287, 280, 274, 268, 263, 258, 254, 250, 247, 244, 242, 240, 239, 238,
        238, 238, 238, 239, 240, 242, 244, 247, 250, 254, 258, 263, 268, 274, 280, 287, 294, 302, 310, 319, 328};
    EXPECT_EQ(flight, expectedFlight);
    advance(1);
    EXPECT_EQ(player.spinAngle, 0.f);
    EXPECT_FALSE(player.spinning);
    EXPECT_TRUE(player.doubleJumpUsed);

    // 10, 10.5 ... 13, which meets the floor after 6 pixels: 394 + (6 / 13) * 13.
    EXPECT_EQ(advance(6), (std::vector<float>{348, 359, 370, 382, 394, 400}));
    EXPECT_TRUE(player.isOnGround());
    EXPECT_TRUE(player.isBlockedRight()) << "back beside the wall";
    advance(1);
    EXPECT_FALSE(player.doubleJumpUsed);
    EXPECT_EQ(player.position, sf::Vector2f(464, 400));
}

}
