// A run to the flag in the real window: its line, its banner in the
// window's pixels, its record kept for the next start, which says the best,
// and the ghost of the first run moving on the second as the first did.

#include "e2e/GameFixture.h"

#include "game/RunBanner.h"
#include "level/Level.h"
#include "run/Ghost.h"
#include "run/RecordBook.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace e2e {
namespace {

// The flag on the ground, a few cells right of the start.
constexpr int flagX = 9;
constexpr int flagY = 9;


class RunEndToEndTest : public GameFixture {
protected:
    void SetUp() override
    {
        level.setBlock(flagX, flagY, LevelBlock("Flag", 5, 2, false, false));
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        ASSERT_NO_FATAL_FAILURE(provideFont());
    }

    // Holds Right until the run's line, noting where the player's picture
    // was seen on the way; returns the line.
    std::string runToTheFlag(std::vector<sf::IntRect>& seen)
    {
        const size_t from = mark();
        session->pressKey(XK_Right);
        const bool done = waitUntil([&] {
            if (const auto box = findPlayer(capture()))
                seen.push_back(*box);
            return session->output().find("Level complete in ", from) != std::string::npos
                && session->output().find('\n', session->output().find("Level complete in ", from)) != std::string::npos;
        });
        session->releaseKey(XK_Right);
        EXPECT_TRUE(done) << "no line at the flag; the game printed:\n" << session->output().substr(from);
        const size_t at = session->output().find("Level complete in ", from);
        return at == std::string::npos ? "" : session->output().substr(at, session->output().find('\n', at) - at);
    }

    // Whether the window shows the banner of this line: the text's pixels
    // white exactly where the font's glyphs have theirs.
    bool showsBanner(const sf::Image& shot, const std::string& text) const
    {
        const sf::IntRect strip = RunBanner::area(text, columns * cellSize);
        const int scale = RunBanner::scaleFor(text, columns * cellSize);
        const sf::Vector2i origin(strip.left + RunBanner::margin * scale, strip.top + RunBanner::margin * scale);
        return showsTextAt(shot, font, text, origin, scale, sf::Color::White);
    }

    // Where the player went in the best run the game kept: its run played
    // again through the movement code, picture by picture (one pixel above the box).
    std::vector<sf::IntRect> bestRunPictures()
    {
        const std::string records = folder.file(".state/quillhop/records");
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(records))
            files.push_back(entry.path().string());
        EXPECT_EQ(files.size(), 1u);
        const auto best = files.empty() ? std::nullopt : RecordBook::fromText(readFile(files[0]));
        EXPECT_TRUE(best);
        if (!best)
            return {};
        EXPECT_EQ(best->level, std::filesystem::weakly_canonical(folder.file("Test.txt")).string());
        Player player(sf::Vector2f(0, 0));
        best->run.start.applyTo(player);
        Level played = level;
        std::vector<sf::IntRect> pictures;
        for (const RunInput& input : best->run.inputs) {
            Ghost::play(player, played, input);
            pictures.emplace_back(static_cast<int>(player.position.x), static_cast<int>(player.position.y) - 1, 16, 16);
        }
        return pictures;
    }
};

// Every box seen is one of the run's, in the run's order.
::testing::AssertionResult followsTheRun(const std::vector<sf::IntRect>& seen, const std::vector<sf::IntRect>& run)
{
    std::size_t at = 0;
    for (const sf::IntRect& box : seen) {
        std::size_t found = at;
        while (found < run.size() && run[found] != box)
            ++found;
        if (found == run.size())
            return ::testing::AssertionFailure()
                << "a picture at (" << box.left << ", " << box.top << ") where the run never went after update " << at;
        at = found;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(RunEndToEndTest, ARunToTheFlagIsTimedAndShownAndTheNextStartHasItsBestAndItsGhost)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    std::vector<sf::IntRect> firstRun;
    const std::string line = runToTheFlag(firstRun);
    std::smatch time;
    ASSERT_TRUE(std::regex_match(line, time, std::regex("Level complete in ([0-9]+\\.[0-9][0-9]) s"))) << line;
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return showsBanner(shot, line); }))
        << "the banner does not say \"" << line << "\"";
    // The player stands at the flag.
    const auto atFlag = findPlayer(lastShot);
    ASSERT_TRUE(atFlag);
    EXPECT_GT(atFlag->left + 16, flagX * cellSize);

    const std::vector<sf::IntRect> best = bestRunPictures();
    ASSERT_GT(best.size(), 20u);
    EXPECT_TRUE(followsTheRun(firstRun, best)) << "the player's own run";
    EXPECT_GT(firstRun.size(), 3u);

    // The next start: the player stands; Down starts a run, and the ghost
    // runs the first run's way, beside it.
    session->requestClose();
    ASSERT_EQ(session->waitForExit(), 0);
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(playerOnGroundPicture));
    EXPECT_EQ(ghostIn(capture()), std::nullopt) << "a ghost before the run";
    // Held, not tapped: the movement keys are read as held in each update.
    session->pressKey(XK_Down);
    std::vector<sf::IntRect> ghost;
    std::set<int> places;
    EXPECT_TRUE(waitUntil([&] {
        if (const auto box = ghostIn(capture())) {
            ghost.push_back(*box);
            places.insert(box->left);
        }
        return !ghost.empty() && ghost.back().left >= best.back().left - 40;
    })) << "the ghost did not run to the flag";
    session->releaseKey(XK_Down);
    EXPECT_TRUE(followsTheRun(ghost, best)) << "the ghost's run";
    EXPECT_GE(places.size(), 3u) << "the ghost was seen in too few places to tell its way";
    std::cout << "the first run seen " << firstRun.size() << " times, the ghost " << ghost.size() << " times in "
              << places.size() << " places, of the run's " << best.size() << " updates" << std::endl;
    // Then the player's run, which the line compares with the best.
    std::vector<sf::IntRect> secondRun;
    const std::string second = runToTheFlag(secondRun);
    EXPECT_NE(second.find(", best " + time[1].str() + " s"), std::string::npos) << second;
}

} // namespace
} // namespace e2e
