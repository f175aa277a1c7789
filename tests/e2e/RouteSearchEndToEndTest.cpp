// The search for a route in the real window, asked for with its key: a route
// found is said with its time and shown as a ghost that runs from the start
// to the flag while the player stands, again and again until an edit; a
// search that goes on fills the bar of work beside the game as it goes, the
// key held down starts it once, and the key again or an edit stops it; a
// flag out of reach is said, with how near it came. Each of those lines
// shows in the window as well, among the game's answers.

#include "e2e/GameFixture.h"

#include "game/ProgressBar.h"
#include "level/Level.h"

#include <X11/keysym.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

constexpr int flagX = 14;
constexpr int flagY = 9;

// The bar of work beside the game: the length of its filled part, when its
// dark frame is there at all (its left end, over the sky).
std::optional<int> barFill(const sf::Image& shot)
{
    const unsigned frameLeft = shot.getSize().x / 4;
    const unsigned middle = ProgressBar::top + ProgressBar::height / 2;
    if (shot.getSize().y <= middle)
        return std::nullopt;
    const sf::Color frame = shot.getPixel(frameLeft, ProgressBar::top);
    if (frame.r >= 70 || frame.g >= 70 || frame.b >= 90)
        return std::nullopt;
    int filled = 0;
    for (unsigned x = 0; x < shot.getSize().x; ++x)
        filled += shot.getPixel(x, middle) == sf::Color(255, 214, 92);
    return filled;
}

class RouteSearchEndToEndTest : public GameFixture {
protected:
    // Whether the window comes to show `line` among its answers, at either
    // of the sizes their font is drawn at.
    ::testing::AssertionResult showsAnswer(const std::string& line)
    {
        if (waitForPicture([&](const sf::Image& shot) {
                return findText(shot, font, line, 2, sf::Color::White) || findText(shot, font, line, 1, sf::Color::White);
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window does not show \"" << line << "\"";
    }

    // The flag on the ground with stone in `walls`; the player standing at `standing`.
    void startOn(const std::vector<sf::Vector2i>& walls, sf::IntRect standing = playerOnGroundPicture)
    {
        level.setBlock(flagX, flagY, LevelBlock("Flag", 5, 2, false, false));
        for (const sf::Vector2i cell : walls)
            level.setBlock(cell.x, cell.y, LevelBlock("Stone", 3, 1, true, false));
        ASSERT_NO_FATAL_FAILURE(prepareFolder());
        ASSERT_NO_FATAL_FAILURE(provideFont());
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_NO_FATAL_FAILURE(waitForPlayerAt(standing));
    }
};

TEST_F(RouteSearchEndToEndTest, ARouteFoundIsSaidAndRunByAGhostToTheFlagWhileThePlayerStands)
{
    ASSERT_NO_FATAL_FAILURE(startOn({}));
    const size_t from = mark();
    session->tapKey(XK_F5);
    ASSERT_TRUE(session->waitForOutput("Route found: ", from)) << session->output().substr(from);
    const std::string said = session->output().substr(from);
    std::smatch found;
    EXPECT_TRUE(std::regex_search(said, found, std::regex("Looking for a route to the flag\n(Route found: \\d+\\.\\d\\d s)\n")))
        << said;
    if (!found.empty()) {
        EXPECT_TRUE(showsAnswer(found[1]));
        EXPECT_TRUE(showsAnswer("Looking for a route to the flag"));
    }
    // The ghost runs from the start towards the flag; the player stays where it stood.
    std::vector<int> seen;
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) {
        if (const std::optional<sf::IntRect> ghost = ghostIn(shot))
            if (seen.empty() || ghost->left != seen.back())
                seen.push_back(ghost->left);
        return !seen.empty() && seen.back() >= (flagX - 1) * cellSize;
    })) << "the ghost did not reach the flag";
    ASSERT_GE(seen.size(), 3u) << "the ghost was seen in too few places";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the ghost did not run one way";
    EXPECT_EQ(findPlayer(lastShot), playerOnGroundPicture);
    // And again from the start, until the level is edited.
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) {
        const std::optional<sf::IntRect> ghost = ghostIn(shot);
        return ghost && ghost->left < playerOnGroundPicture.left + cellSize;
    })) << "the ghost does not run again";
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return !ghostIn(shot); })) << "the ghost goes on";
}

// The flag in a box of stone: a search that goes on until it is stopped.
const std::vector<sf::Vector2i> flagWalledIn = {{13, 9}, {15, 9}, {13, 8}, {14, 8}, {15, 8}};

TEST_F(RouteSearchEndToEndTest, TheBarFillsWhileItSearchesAndTheKeyAgainOrAnEditStopsIt)
{
    ASSERT_NO_FATAL_FAILURE(startOn(flagWalledIn));
    EXPECT_FALSE(barFill(capture())) << "a bar before any search";
    size_t from = mark();
    // Held down long enough for the keyboard to repeat it: one search starts.
    session->pressKey(XK_F5);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    session->releaseKey(XK_F5);
    int first = 0;
    ASSERT_TRUE(waitForPicture([&](const sf::Image& shot) {
        first = barFill(shot).value_or(0);
        return first > 0;
    })) << "no bar filling";
    EXPECT_TRUE(waitForPicture([&](const sf::Image& shot) { return barFill(shot).value_or(0) > first; }))
        << "the bar does not fill on";
    syncWithGame();
    EXPECT_EQ(countOf(session->output().substr(from), "Looking for a route to the flag\n"), 1);
    EXPECT_EQ(countOf(session->output().substr(from), "Route search stopped"), 0);

    session->tapKey(XK_F5);
    ASSERT_TRUE(session->waitForOutput("Route search stopped\n", from)) << session->output().substr(from);
    EXPECT_TRUE(showsAnswer("Route search stopped"));
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return !barFill(shot); })) << "the bar stays";

    from = mark();
    session->tapKey(XK_F5);
    ASSERT_TRUE(session->waitForOutput("Looking for a route to the flag\n", from));
    ASSERT_TRUE(waitForPicture([](const sf::Image& shot) { return barFill(shot).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(paintBlock(paintX, paintY));
    ASSERT_TRUE(session->waitForOutput("Route search stopped: the level was edited\n", from))
        << session->output().substr(from);
    EXPECT_TRUE(showsAnswer("Route search stopped: the level was edited"));
    EXPECT_TRUE(waitForPicture([](const sf::Image& shot) { return !barFill(shot); })) << "the bar stays";
    EXPECT_EQ(session->output().find("Route found", from), std::string::npos);
}

TEST_F(RouteSearchEndToEndTest, AFlagOutOfReachIsSaidWithHowNearTheSearchCame)
{
    // The player starts in a box of its own, two cells wide, beside the flag's.
    level.setBlock(3, 9, LevelBlock("Start", 3, 4, false, false));
    ASSERT_NO_FATAL_FAILURE(startOn({{2, 8}, {3, 8}, {4, 8}, {5, 8}, {2, 9}, {5, 9}, {13, 9}, {15, 9}, {13, 8},
                                        {14, 8}, {15, 8}},
        sf::IntRect(3 * cellSize, 303, 16, 16)));
    const size_t from = mark();
    session->tapKey(XK_F5);
    ASSERT_TRUE(session->waitForOutput("No route found", from)) << session->output().substr(from);
    syncWithGame();
    const std::string said = session->output().substr(from);
    std::smatch none;
    EXPECT_TRUE(std::regex_search(
        said, none, std::regex("(No route found within \\d+ states: the furthest reached 4,9)\n")))
        << said;
    if (!none.empty()) {
        EXPECT_TRUE(showsAnswer(none[1]));
    }
    EXPECT_FALSE(ghostIn(capture()));
}

} // namespace
} // namespace e2e
