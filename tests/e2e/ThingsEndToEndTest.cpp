// The things of a level in the real window, driven by real keys: spikes
// put the player back at the start, or at the checkpoint it reached (which
// shows its reached picture); a walker met from the side does the same, and
// one landed on is gone from the window; a gem taken goes from the window and
// is counted in the finish line, while the saved level still holds it; a
// spring throws the player onto a ledge no jump reaches.

#include "e2e/GameFixture.h"

#include "run/ThingsLevel.h"

#include <X11/keysym.h>

#include <functional>
#include <regex>
#include <string>

namespace e2e {
namespace {

// The cell's middle shows the picture's colour (the fixture's pictures are one colour but for a notch).
bool showsPicture(const sf::Image& shot, sf::Vector2i cell, sf::Vector2i picture)
{
    return shot.getPixel(static_cast<unsigned>(cell.x * cellSize + cellSize / 2),
               static_cast<unsigned>(cell.y * cellSize + cellSize / 2))
        == tileColour(picture.x, picture.y);
}

class ThingsEndToEndTest : public GameFixture {
protected:
    // The game on the fixture's level with `place` done to it first; the
    // player stands at the start (its picture at `standing`).
    void startOn(const std::function<void(Level&)>& place, sf::IntRect standing = playerOnGroundPicture)
    {
        place(level);
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(standing));
    }

    // Holds Right until the game says `line` (from `from` on), then lets it go.
    bool runUntil(const std::string& line, size_t from)
    {
        session->pressKey(XK_Right);
        const bool said = session->waitForOutput(line, from);
        session->releaseKey(XK_Right);
        return said;
    }

    std::optional<sf::IntRect> walkerIn(const sf::Image& shot)
    {
        const LevelBlock walker = things::brushed("walker");
        return boxOfColour(shot, tileColour(walker.tileX, walker.tileY));
    }
};

TEST_F(ThingsEndToEndTest, SpikesPutThePlayerBackAtTheStart)
{
    const sf::Vector2i spikes(7, 9);
    ASSERT_NO_FATAL_FAILURE(startOn([&](Level& on) { on.setBlock(spikes.x, spikes.y, things::brushed("spikes")); }));
    const LevelBlock picture = things::brushed("spikes");
    EXPECT_TRUE(showsPicture(capture(), spikes, {picture.tileX, picture.tileY}));
    const size_t from = mark();
    ASSERT_TRUE(runUntil("Hurt: back to the start\n", from)) << session->output().substr(from);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    EXPECT_EQ(countOf(session->output().substr(from), "Fell out"), 0);
}

TEST_F(ThingsEndToEndTest, AfterACheckpointSpikesPutThePlayerBackAtTheCheckpointWhichShowsItWasReached)
{
    const sf::Vector2i checkpoint(6, 9);
    ASSERT_NO_FATAL_FAILURE(startOn([&](Level& on) {
        on.setBlock(checkpoint.x, checkpoint.y, things::brushed("checkpoint"));
        on.setBlock(9, 9, things::brushed("spikes"));
    }));
    const LevelBlock waiting = things::brushed("checkpoint");
    EXPECT_TRUE(showsPicture(capture(), checkpoint, {waiting.tileX, waiting.tileY}));
    const size_t from = mark();
    ASSERT_TRUE(runUntil("Hurt: back to the checkpoint\n", from)) << session->output().substr(from);
    EXPECT_NE(session->output().find("Checkpoint reached at: 6,9\n", from), std::string::npos);
    // Back at the checkpoint's cell as at a start cell, standing on the ground there.
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(sf::IntRect(checkpoint.x * cellSize, 303, 16, 16)));
    // Reached, it shows the picture right of its own.
    EXPECT_TRUE(showsPicture(lastShot, checkpoint, {waiting.tileX + 1, waiting.tileY}));
}

TEST_F(ThingsEndToEndTest, AWalkerMetFromTheSidePutsThePlayerBackAndIsDrawnWhereItWalked)
{
    const sf::Vector2i home(9, 9);
    ASSERT_NO_FATAL_FAILURE(startOn([&](Level& on) { on.setBlock(home.x, home.y, things::brushed("walker")); }));
    // Before the run it stands at its cell.
    const std::optional<sf::IntRect> standing = walkerIn(capture());
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->left, home.x * cellSize);
    const size_t from = mark();
    ASSERT_TRUE(runUntil("Hurt: back to the start\n", from)) << session->output().substr(from);
    // It walked towards the player, and is drawn there; its own cell shows only the sky.
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        const std::optional<sf::IntRect> walker = walkerIn(shot);
        return walker && walker->left < home.x * cellSize - cellSize && walker->top == home.y * cellSize
            && isSky(shot, sf::IntRect(home.x * cellSize + 8, home.y * cellSize + 8, 16, 16));
    })) << "the walker is not drawn where it walked";
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) {
        const auto player = findPlayer(shot);
        return player && player->left == playerStartPicture.left;
    })) << "the player is not back at the start";
}

TEST_F(ThingsEndToEndTest, AWalkerLandedOnIsGone)
{
    // In a pit of one cell, its top level with the ground: a player running over it drops onto it.
    const sf::Vector2i home(7, 10);
    ASSERT_NO_FATAL_FAILURE(startOn([&](Level& on) { on.setBlock(home.x, home.y, things::brushed("walker")); }));
    ASSERT_TRUE(walkerIn(capture()));
    const size_t from = mark();
    EXPECT_TRUE(runPlayer(XK_Right, 12 * cellSize - playerOnGroundPicture.left)) << "the player stopped";
    syncWithGame();
    EXPECT_EQ(walkerIn(capture()), std::nullopt) << "the walker is still drawn";
    EXPECT_EQ(session->output().find("Hurt", from), std::string::npos) << session->output().substr(from);
}

TEST_F(ThingsEndToEndTest, AGemTakenIsCountedInTheFinishLineAndTheSavedLevelStillHoldsIt)
{
    const sf::Vector2i gem(6, 9);
    ASSERT_NO_FATAL_FAILURE(startOn([&](Level& on) {
        on.setBlock(gem.x, gem.y, things::brushed("gem"));
        on.setBlock(9, 9, LevelBlock("Flag", 5, 2, false, false));
    }));
    const size_t from = mark();
    ASSERT_TRUE(runUntil("Level complete in ", from)) << session->output().substr(from);
    ASSERT_TRUE(session->waitForOutput(" gems", from));
    const size_t at = session->output().find("Level complete in ", from);
    const std::string line = session->output().substr(at, session->output().find('\n', at) - at);
    EXPECT_TRUE(std::regex_match(line, std::regex("Level complete in [0-9]+\\.[0-9][0-9] s, 1 of 1 gems"))) << line;
    EXPECT_TRUE(isSky(capture(), sf::IntRect(gem.x * cellSize + 8, gem.y * cellSize + 8, 16, 16)))
        << "the gem taken is still drawn";

    const size_t saving = mark();
    session->tapKey(XK_s, {XK_Control_L});
    ASSERT_TRUE(session->waitForOutput("Saved level to ", saving)) << session->output().substr(saving);
    ASSERT_NO_FATAL_FAILURE(syncWithGame());
    EXPECT_TRUE(savedLevelText() == levelText(level)) << "the saved level is not the one read:\n" << savedLevelText();
}

TEST_F(ThingsEndToEndTest, ASpringThrowsThePlayerOntoALedgeNoJumpReaches)
{
    // The player stands on a spring; seven cells above it hangs a one-way
    // ledge, 208 pixels over the player's head, where a jump and an air jump
    // rise some 160.
    const sf::IntRect onTheSpring(playerOnGroundPicture.left, 9 * cellSize - 17, 16, 16);
    ASSERT_NO_FATAL_FAILURE(startOn(
        [&](Level& on) {
            on.setBlock(3, 9, things::brushed("spring"));
            for (int x = 0; x < 7; ++x)
                on.setBlock(x, 3, LevelBlock("Platform", 2, 2, false, true));
        },
        onTheSpring));
    // A jump starts the run; the spring throws the player that comes down onto it.
    session->tapKey(XK_space);
    // On the ledge: standing on its top, at y 80, and staying there.
    const sf::IntRect onTheLedge(playerOnGroundPicture.left, 3 * cellSize - 17, 16, 16);
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(onTheLedge));
    waitForUpdates(30);
    EXPECT_EQ(findPlayer(capture()), onTheLedge);
}

} // namespace
} // namespace e2e
