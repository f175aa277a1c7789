// The search for a route to the flag: on small levels that each need one of
// the player's moves, a route is found and is a run (replayed through the
// player's movement and the things, it reaches the flag on its last update);
// on a level whose flag is walled in none is, and the line says how far it
// got; the bound is kept; threads change nothing.

#include "run/RouteSearch.h"

#include "run/PlaySession.h"
#include "run/RunReplay.h"
#include "run/ThingsLevel.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two threads are the default, so the tests that do not care about threads still run the search
// with more than one.
RouteSearch::Settings bounded(int states, int threads = 2)
{
    RouteSearch::Settings settings;
    settings.states = states;
    settings.threads = threads;
    return settings;
}

// Runs the search to its end and returns its result. The replays below are given the same fallback
// start, so a route is replayed under the conditions it was searched in.
RouteSearch::Result searched(const Level& level, RouteSearch::Settings settings)
{
    return RouteSearch(level, PlaySession::fallbackStart, settings).run();
}

// The rows are the level drawn as text, top row first. The title serves as the test's name as
// well.
struct RouteCase {
    const char* what;
    std::vector<std::string> rows;
};

class RouteFound : public testing::TestWithParam<RouteCase> {};

TEST_P(RouteFound, IsARunThatReachesTheFlagOnItsLastUpdate)
{
    // The route is not taken on the search's word: a separate replay plays it on the same level,
    // and its update count must match the route's length and the time in the line.
    Level level = things::levelOf(GetParam().rows);
    const RouteSearch::Result result = searched(level, bounded(60000));
    // The search's line is printed on failure, because it tells how far the player got.
    ASSERT_TRUE(result.found) << RouteSearch::line(result);
    RunReplay replay(level, PlaySession::fallbackStart);
    const RunReplay::Outcome outcome = replay.play(result.route);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.updates, static_cast<int>(result.route.size()));
    EXPECT_EQ(RouteSearch::line(result), "Route found: " + LevelRun::seconds(outcome.updates) + " s");
}

// The titles explain the letters that matter: p is the plank, x the spikes, j the spring and w the
// walker. Heights are counted in rows: the air jump's ledge is in row 3 and its floor in row 7,
// four cells apart, and the spring's are in rows 2 and 11, nine apart.
INSTANTIATE_TEST_SUITE_P(Levels, RouteFound,
    testing::Values(
        RouteCase{"a walk",
            {
                "..........",
                "S.......F.",
                "gggggggggg",
            }},
        RouteCase{"a jump over a gap",
            {
                "............",
                "............",
                "S.........F.",
                "ggggg...gggg",
            }},
        // Four cells up: more than a jump's height, less than a jump and an air jump's.
        RouteCase{"an air jump onto a ledge",
            {
                "..........",
                "..........",
                "......F...",
                "......ggg.",
                "..........",
                "..........",
                "S.........",
                "gggggggggg",
            }},
        RouteCase{"a drop through a plank",
            {
                "........",
                "S.......",
                "pppppppp",
                "........",
                "F.......",
                "gggggggg",
            }},
        RouteCase{"over spikes",
            {
                "............",
                "............",
                "S.........F.",
                "gggggxxxgggg",
            }},
        // Nine cells up: only a spring reaches it.
        RouteCase{"a spring onto a high ledge",
            {
                "..............",
                "..........F...",
                "........gggggg",
                "..............",
                "..............",
                "..............",
                "..............",
                "..............",
                "..............",
                "..............",
                "S....j........",
                "gggggggggggggg",
            }},
        RouteCase{"a walker to stomp or jump",
            {
                "..............",
                "..............",
                "S.......w...F.",
                "gggggggggggggg",
            }}),
    [](const testing::TestParamInfo<RouteCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "a walk"
        // becomes "a_walk". The cast is needed because std::isalnum is undefined for a negative
        // char.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// The flag in a box of ground; the player in one of its own, where every
// place it can reach is tried, or in the open, where the bound stops it.
const std::vector<std::string> walledIn = {
    "..........",
    "......ggg.",
    "S.....gFg.",
    "gggggggggg",
};

TEST(RouteSearch, FindsNoneToAFlagWalledInAndSaysHowFarItGot)
{
    struct Case {
        std::vector<std::string> rows;
        int bound;
        bool exhausted;
        sf::Vector2i furthest; // where the player's centre came nearest the flag
    };
    // Cells count from 0. In the first level the player has columns 1 and 2 of row 1 and a wall at
    // column 3, so 2,1 is the nearest it gets to the flag at 4,1. In the second the box's wall
    // stands at column 6, which stops the player at 5,2 with the flag at 7,2.
    const Case cases[] = {
        {{"gggggg", "gS.gFg", "gggggg"}, 100000, true, {2, 1}},
        {walledIn, 5000, false, {5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[1]);
        const RouteSearch::Result result = searched(things::levelOf(c.rows), bounded(c.bound));
        EXPECT_FALSE(result.found);
        EXPECT_EQ(result.exhausted, c.exhausted);
        // Exhausted means that the search ran out of new states before the bound, so its count
        // must be below it; otherwise the search was stopped at exactly the bound.
        if (c.exhausted)
            EXPECT_LT(result.states, c.bound);
        else
            EXPECT_EQ(result.states, c.bound);
        EXPECT_EQ(result.furthest, c.furthest);
        // The number in the line is the count of states kept and not the bound, which differ when
        // the search is exhausted.
        EXPECT_EQ(RouteSearch::line(result), "No route found within " + std::to_string(result.states)
                + " states: the furthest reached " + std::to_string(c.furthest.x) + ","
                + std::to_string(c.furthest.y));
    }
}

TEST(RouteSearch, KeepsNoMoreStatesThanItsBound)
{
    // The way is flat and open, so a route exists, but the flag is too far off to be found in 400
    // states. That leaves the bound as the reason for stopping.
    const Level level = things::levelOf({
        "........................................",
        "S.....................................F.",
        "gggggggggggggggggggggggggggggggggggggggg",
    });
    // The smallest bound is 1, where the count must be neither 0 nor 2. Equality, not just an
    // upper limit, also shows that the search uses all it is allowed.
    for (const int bound : {1, 50, 400}) {
        SCOPED_TRACE(bound);
        const RouteSearch::Result result = searched(level, bounded(bound));
        EXPECT_FALSE(result.found);
        EXPECT_FALSE(result.exhausted);
        EXPECT_EQ(result.states, bound);
    }
}

TEST(RouteSearch, SaysSoOnALevelWithoutAFlag)
{
    // Without a flag there is no distance to measure, so the line gives the reason in place of a
    // furthest cell.
    const RouteSearch::Result result = searched(things::levelOf({"S...", "gggg"}), bounded(1000));
    EXPECT_FALSE(result.found);
    EXPECT_EQ(RouteSearch::line(result), "No route found: the level has no flag");
}

TEST(RouteSearch, GivesTheSameRouteAndStatesOnAnyNumberOfThreads)
{
    const Level level = things::levelOf({
        "..............",
        "..........F...",
        "........gggggg",
        "..............",
        ".....w........",
        "...gggg.......",
        "S.........*...",
        "gggggggxxggggg",
    });
    // The run on one thread is the reference. It has to find a route, because comparing two empty
    // routes would show nothing.
    const RouteSearch::Result one = searched(level, bounded(60000, 1));
    ASSERT_TRUE(one.found);
    for (const int threads : {2, 5, 16}) {
        SCOPED_TRACE(threads);
        const RouteSearch::Result many = searched(level, bounded(60000, threads));
        // Routes are compared input by input, so an equally long route that differs in one key
        // fails too. The number of states must match as well, which it would not if the timing of
        // the threads decided what is kept.
        EXPECT_EQ(many.route, one.route);
        EXPECT_EQ(many.states, one.states);
    }
    // And where the bound stops it too.
    const RouteSearch::Result stopped = searched(level, bounded(700, 1));
    // Being cut off at 700 states is the harder case: which states still fit must not depend on
    // which thread comes first, so the count and the furthest cell are compared again.
    for (const int threads : {3, 8}) {
        const RouteSearch::Result many = searched(level, bounded(700, threads));
        EXPECT_EQ(many.states, stopped.states);
        EXPECT_EQ(many.furthest, stopped.furthest);
    }
}

TEST(RouteSearch, StopsWhenCancelled)
{
    // In this open level the search would go on for a long time with a bound of 200000. Cancelling
    // before run() keeps the test free of timing, and it requires that run() does not clear the
    // request when it starts.
    RouteSearch search(things::levelOf(walledIn), PlaySession::fallbackStart, bounded(200000));
    search.cancel();
    const RouteSearch::Result result = search.run();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.found);
    // A cancelled search has a line of its own, so that it is not mistaken for one that looked and
    // found no route.
    EXPECT_EQ(RouteSearch::line(result), "Route search stopped");
}

} // namespace

namespace {

class BundledLevelRoute : public testing::TestWithParam<const char*> {};

TEST_P(BundledLevelRoute, HasARouteWithinTheEditorsBound)
{
    Level level;
    ASSERT_TRUE(level.load(sourceDir() + "/assets/" + GetParam() + ".txt"));
    // The default settings are used here in place of bounded(), because it is their bound that the
    // bundled levels have to fit.
    const RouteSearch::Result result = searched(level, RouteSearch::Settings());
    ASSERT_TRUE(result.found) << RouteSearch::line(result);
    RunReplay replay(level, PlaySession::fallbackStart);
    EXPECT_TRUE(replay.play(result.route).finished);
    // The file has to equal the search's route as text, which works because the result does not
    // depend on the number of threads. A change to the movement, the level or the search that
    // gives another route fails here, even when the old run still reaches the flag.
    EXPECT_EQ(readFile(sourceDir() + "/assets/runs/" + GetParam() + ".run"), RunReplay::text(result.route))
        << "the recorded run is not the search's: tools/findroute writes it anew";
    std::cout << GetParam() << ": " << RouteSearch::line(result) << " (" << result.states << " states)" << std::endl;
}

// These names are written out a second time, apart from the array in RecordedRunTest.cpp, and the
// check against levels.txt looks at that array. A new bundled level has to be added here too to
// have its route searched.
INSTANTIATE_TEST_SUITE_P(Assets, BundledLevelRoute, testing::Values("Test", "Meadow", "Hops", "Thorns", "Critters", "Ramble"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
