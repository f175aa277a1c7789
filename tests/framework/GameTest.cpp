#include "framework/Game.h"
#include "doubles/RealTimePlatform.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Batch = std::vector<sf::Event>;
using Log = std::vector<std::string>;

sf::Event event(sf::Event::EventType type)
{
    sf::Event e{};
    e.type = type;
    return e;
}

// Names the types the scripts use. LostFocus is among them although no expected log holds it, so a
// loop that dispatched it would show up by name.
std::string nameOf(sf::Event::EventType type)
{
    switch (type) {
    case sf::Event::Closed: return "Closed";
    case sf::Event::GainedFocus: return "GainedFocus";
    case sf::Event::LostFocus: return "LostFocus";
    case sf::Event::KeyPressed: return "KeyPressed";
    case sf::Event::MouseMoved: return "MouseMoved";
    default: return "other";
    }
}

// Hands out one scripted batch of events per loop iteration, on a clock that
// moves only when the loop sleeps or a hook spends time. Each iteration's
// batch ends with a "|" in the shared log, so the log shows what ran in which
// iteration.
class ScriptedPlatform : public LoopPlatform {
public:
    ScriptedPlatform(std::vector<Batch> batches, Log& log) : batches(std::move(batches)), log(log) {}

    bool pollEvent(sf::Event& out) override
    {
        // Each batch stands for one iteration, so a poll after the last means the loop did not end
        // when stopped; throwing ends the test instead of letting it run on.
        if (batchIndex >= batches.size())
            throw std::logic_error("polled past the end of the script");
        // Only the first poll of a batch gets in here, before an event is handed out, so the
        // callback sees the frame rate and the time with which the iteration began.
        if (position == 0 && !batchOpen) {
            batchOpen = true;
            if (onIterationStart)
                onIterationStart();
        }
        const Batch& batch = batches[batchIndex];
        if (position < batch.size()) {
            out = batch[position++];
            return true;
        }
        // The bar goes into both logs, so that hooks and kept frames can be matched to the same
        // iteration.
        log.push_back("|");
        frames.push_back("|");
        batchOpen = false;
        position = 0;
        // The stop comes once the last batch is used up but before false is returned, so the last
        // iteration still gets its update and draw if focused.
        if (++batchIndex == batches.size() && onScriptEnd)
            onScriptEnd();
        return false;
    }

    // Up to 1000 reads are allowed between two calls of spend; the next one throws, which turns an
    // endless busy wait into a failed test.
    sf::Time now() override
    {
        // A loop that spins on the clock would never see this clock move.
        if (++readsSinceTimePassed > 1000)
            throw std::runtime_error("spinning on the clock");
        return clock;
    }

    void sleep(sf::Time duration) override
    {
        sleeps.push_back(duration);
        spend(duration + oversleep);
    }

    void keepFrame() override
    {
        frames.push_back("keep");
        spend(keepCost);
    }
    void releaseFrame() override { frames.push_back("release"); }

    void spend(sf::Time duration)
    {
        clock += duration;
        readsSinceTimePassed = 0;
    }

    std::function<void()> onIterationStart;
    std::function<void()> onScriptEnd;
    sf::Time oversleep; // how late every sleep wakes up
    std::vector<sf::Time> sleeps;
    sf::Time keepCost;  // time keeping the frame takes
    // Frames kept and released, with a "|" where each batch of events ends.
    Log frames;

private:
    std::vector<Batch> batches;
    Log& log;
    std::size_t batchIndex = 0;
    std::size_t position = 0;
    bool batchOpen = false;
    int readsSinceTimePassed = 0;
    sf::Time clock;
};

// Records its hooks; update can be made to take time on the scripted clock.
class RecordingGame : public Game {
public:
    explicit RecordingGame(Log& log) : log(log) {}

    void quit() override
    {
        log.push_back("quit");
        Game::quit();
    }
    void handleEvent(sf::Event e) override
    {
        log.push_back(nameOf(e.type) + (focused ? "" : " while unfocused"));
        Game::handleEvent(e);
    }
    void update() override
    {
        log.push_back("update");
        Game::update();
        if (platform && updateIndex < updateCosts.size())
            platform->spend(updateCosts[updateIndex]);
        ++updateIndex;
    }
    void draw() override
    {
        log.push_back("draw");
        Game::draw();
    }
    bool pictureChanged() override
    {
        const bool changed = changeIndex < pictureChanges.size() ? pictureChanges[changeIndex] : true;
        ++changeIndex;
        return changed;
    }
    bool pictureStaysStill() override { return staysStill; }

    void runOn(LoopPlatform& loopPlatform) { runLoop(loopPlatform); }
    // Ends the loop without going through the logged quit hook.
    void stop() { quitting = true; }
    void setFlags(bool isQuitting, bool isFocused)
    {
        quitting = isQuitting;
        focused = isFocused;
    }
    float framesPerSecond() const { return fps; }

    ScriptedPlatform* platform = nullptr;
    std::vector<sf::Time> updateCosts;
    // The answers of pictureChanged, one per update; yes once they run out.
    std::vector<bool> pictureChanges;
    bool staysStill = true; // the answer of pictureStaysStill

private:
    Log& log;
    std::size_t updateIndex = 0;
    std::size_t changeIndex = 0;
};

// A game and its scripted platform, wired together: the script's end stops the
// game, and each iteration's fps and start time are recorded.
struct ScriptedRun {
    // log is declared before game and platform, as both keep references to it. The callbacks and
    // game.platform point into this object, so it must stay where it was built.
    explicit ScriptedRun(std::vector<Batch> batches) : game(log), platform(std::move(batches), log)
    {
        game.platform = &platform;
        platform.onScriptEnd = [this] { game.stop(); };
        platform.onIterationStart = [this] {
            fps.push_back(game.framesPerSecond());
            iterationStarts.push_back(platform.now());
        };
    }

    void run()
    {
        game.runOn(platform);
        end = platform.now();
    }

    // Length of every iteration: from one iteration's start to the next's (or the loop's end).
    std::vector<sf::Time> iterationLengths() const
    {
        std::vector<sf::Time> lengths;
        // The last iteration has no successor, so the time read after the loop closes it; this
        // counts its wait as well.
        for (std::size_t i = 0; i < iterationStarts.size(); ++i)
            lengths.push_back((i + 1 < iterationStarts.size() ? iterationStarts[i + 1] : end) - iterationStarts[i]);
        return lengths;
    }

    Log log;
    RecordingGame game;
    ScriptedPlatform platform;
    std::vector<float> fps;
    std::vector<sf::Time> iterationStarts;
    sf::Time end;
};

std::vector<Batch> emptyBatches(std::size_t count)
{
    return std::vector<Batch>(count);
}

TEST(GameLoop, DispatchesEachBatchInOrderThenUpdatesAndDrawsOncePerIteration)
{
    ScriptedRun run({{event(sf::Event::KeyPressed), event(sf::Event::MouseMoved)}, {}, {event(sf::Event::MouseMoved)}});
    run.run();

    EXPECT_EQ(run.log, (Log{"KeyPressed", "MouseMoved", "|", "update", "draw", //
                            "|", "update", "draw",                            //
                            "MouseMoved", "|", "update", "draw"}));
}

struct FocusCase {
    const char* name;
    std::vector<Batch> batches;
    Log expected;
};

// GoogleTest finds this through the argument's type and prints the name rather than the raw bytes
// of the case.
void PrintTo(const FocusCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameLoopFocus : public testing::TestWithParam<FocusCase> {};

TEST_P(GameLoopFocus, FollowsTheFocusTable)
{
    ScriptedRun run(GetParam().batches);
    run.run();
    EXPECT_EQ(run.log, GetParam().expected);
}

using E = sf::Event;

// LostFocus is never dispatched itself, and what follows it is dropped until GainedFocus, a close
// included. A quit does not cut the iteration short: the rest of the batch is dispatched and the
// frame runs if the focus is there, but the next batch is not polled. The lambda makes test names
// of the case names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameLoopFocus,
    testing::Values(
        FocusCase{"EventsAfterLostFocusAreDroppedAndFrameSkipped",
                  {{event(E::KeyPressed), event(E::LostFocus), event(E::KeyPressed), event(E::MouseMoved)},
                   {event(E::KeyPressed)}},
                  {"KeyPressed", "|", "|"}},
        FocusCase{"GainedFocusIsDispatchedAsFocusedAndFramesResume",
                  {{event(E::LostFocus)}, {}, {event(E::GainedFocus), event(E::KeyPressed)}},
                  {"|", "|", "GainedFocus", "KeyPressed", "|", "update", "draw"}},
        FocusCase{"RefocusWithinOneBatch",
                  {{event(E::LostFocus), event(E::MouseMoved), event(E::GainedFocus), event(E::MouseMoved)}},
                  {"GainedFocus", "MouseMoved", "|", "update", "draw"}},
        FocusCase{"CloseWhileUnfocusedIsDropped",
                  {{event(E::LostFocus), event(E::Closed)}, {event(E::Closed)}, {event(E::GainedFocus)}, {}},
                  {"|", "|", "GainedFocus", "|", "update", "draw", "|", "update", "draw"}},
        FocusCase{"CloseAfterRegainingFocusEndsTheGame",
                  {{event(E::LostFocus)}, {event(E::GainedFocus), event(E::Closed)}, {event(E::KeyPressed)}},
                  {"|", "GainedFocus", "Closed", "quit", "|", "update", "draw"}},
        FocusCase{"RestOfTheBatchAfterCloseIsStillDispatchedAndTheFrameRuns",
                  {{event(E::Closed), event(E::KeyPressed), event(E::Closed)}, {event(E::KeyPressed)}},
                  {"Closed", "quit", "KeyPressed", "Closed", "quit", "|", "update", "draw"}},
        FocusCase{"CloseThenLostFocusEndsWithoutAFrame",
                  {{event(E::Closed), event(E::LostFocus), event(E::KeyPressed)}, {}},
                  {"Closed", "quit", "|"}}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST(GameLoop, StartsFocusedAndRunningEvenIfQuitBeforehand)
{
    ScriptedRun run(emptyBatches(1));
    // The loop must reset both flags itself: had the focus stayed false, no update or draw would
    // follow.
    run.game.setFlags(true, false);
    run.run();
    EXPECT_EQ(run.log, (Log{"|", "update", "draw"}));
}

TEST(GameLoop, FirstIterationMeasuresZeroMillisecondsAsInfinity)
{
    ScriptedRun run(emptyBatches(2));
    run.run();
    ASSERT_EQ(run.fps.size(), 2u);
    // No iteration has gone before, so the measured time is 0 whole milliseconds and the rate
    // comes out as infinity; the next start reads 1000 / 16 = 62.5.
    EXPECT_EQ(run.fps[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(run.fps[1], 62.5f);
}

struct TimingCase {
    const char* name;
    sf::Time updateCost;      // time spent by the second iteration's update
    sf::Time expectedLength;  // of that iteration
    float expectedNextFps;    // read by the iteration after it
};

void PrintTo(const TimingCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameLoopTiming : public testing::TestWithParam<TimingCase> {};

// Iteration 2 does the work; iteration 3 reads its length and must itself be
// a plain 16 ms one again: no catch-up after a slow frame.
TEST_P(GameLoopTiming, IterationLastsAtLeastSixteenWholeMillisecondsAndFpsReadsItsLength)
{
    const TimingCase& c = GetParam();
    ScriptedRun run(emptyBatches(4));
    // The first update is free, so that only the second iteration carries the cost. Counting from
    // 0, that is lengths[1], and fps[2], read as the next iteration starts, reports it.
    run.game.updateCosts = {sf::Time::Zero, c.updateCost};
    run.run();

    const std::vector<sf::Time> lengths = run.iterationLengths();
    ASSERT_EQ(lengths.size(), 4u);
    EXPECT_EQ(lengths[1], c.expectedLength);
    EXPECT_EQ(run.fps[2], c.expectedNextFps);
    EXPECT_EQ(lengths[2], sf::milliseconds(16));
    EXPECT_EQ(run.fps[3], 62.5f);
}

// The rate comes from whole milliseconds: 16.999 ms counts as 16 and still gives 62.5, while 17 ms
// gives 1000 / 17, about 58.8. Work of 16 ms or more leaves nothing to wait for, so the length
// equals the cost.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameLoopTiming,
    testing::Values(
        TimingCase{"NoWork", sf::Time::Zero, sf::milliseconds(16), 62.5f},
        TimingCase{"WorkUnderTheMarginOfTheLastSleep", sf::microseconds(15500), sf::milliseconds(16), 62.5f},
        TimingCase{"WorkOfExactlyTheFramePeriod", sf::milliseconds(16), sf::milliseconds(16), 62.5f},
        TimingCase{"SixteenPointNineIsStillSixteenWholeMs", sf::microseconds(16999), sf::microseconds(16999), 62.5f},
        TimingCase{"SeventeenMs", sf::milliseconds(17), sf::milliseconds(17), static_cast<float>(1000.0 / 17)},
        TimingCase{"FortyMsHasNoExtraWait", sf::milliseconds(40), sf::milliseconds(40), 25.f}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(GameLoop, FortyMsHookSleepsNotAtAll)
{
    ScriptedRun run(emptyBatches(1));
    run.game.updateCosts = {sf::milliseconds(40)};
    run.run();
    // Not even a sleep of zero length may be asked for once the 16 ms are used up.
    EXPECT_TRUE(run.platform.sleeps.empty());
}

TEST(GameLoop, WaitsMostlyInOneLongSleepThenAShortOne)
{
    ScriptedRun run(emptyBatches(3));
    // The three frames leave 13, 16 and 1.75 ms to wait; less the early millisecond, that makes
    // first sleeps of 12, 15 and 0.75 ms.
    run.game.updateCosts = {sf::milliseconds(3), sf::Time::Zero, sf::microseconds(14250)};
    run.run();

    // Every frame's wait is one sleep that wakes a millisecond early and one for the rest.
    EXPECT_EQ(run.platform.sleeps, (std::vector<sf::Time>{sf::milliseconds(12), sf::milliseconds(1), //
                                                          sf::milliseconds(15), sf::milliseconds(1), //
                                                          sf::microseconds(750), sf::milliseconds(1)}));
}

// A frame that presents nothing (the picture standing still, the window
// unfocused) has no picture to be late with: its rest is one sleep.
TEST(GameLoop, AFrameThatPresentsNothingSleepsItsRestInOneGo)
{
    ScriptedRun run({{}, {}, {event(E::LostFocus)}});
    run.game.updateCosts = {sf::milliseconds(3), sf::milliseconds(3)};
    // Iteration 1 draws after 3 ms of work and sleeps 12 + 1; iteration 2 answers that nothing
    // changed and sleeps its 13 in one go; iteration 3 has no focus, so no update cost, and sleeps
    // all 16.
    run.game.pictureChanges = {true, false};
    run.run();

    EXPECT_EQ(run.platform.sleeps, (std::vector<sf::Time>{sf::milliseconds(12), sf::milliseconds(1), //
                                                          sf::milliseconds(13),                       //
                                                          sf::milliseconds(16)}));
    for (const sf::Time length : run.iterationLengths())
        EXPECT_EQ(length, sf::milliseconds(16));
}

TEST(GameLoop, LateWakeUpsStillGiveSixteenWholeMilliseconds)
{
    // A sleep that wakes 300 us late: the early wake-up absorbs it.
    ScriptedRun run(emptyBatches(5));
    run.platform.oversleep = sf::microseconds(300);
    run.run();

    for (std::size_t i = 1; i < run.fps.size(); ++i)
        EXPECT_EQ(run.fps[i], 62.5f) << "iteration " << i;
    // The last sleep of a frame wakes late too, so the length is a little over 16 ms;
    // asMilliseconds drops the fraction before the comparison.
    for (const sf::Time length : run.iterationLengths())
        EXPECT_EQ(length.asMilliseconds(), 16);
}

TEST(GameLoop, UnfocusedIterationsKeepThePace)
{
    ScriptedRun run({{event(E::LostFocus)}, {}, {}});
    run.run();
    for (const sf::Time length : run.iterationLengths())
        EXPECT_EQ(length, sf::milliseconds(16));
    EXPECT_EQ(run.fps[2], 62.5f);
}

struct KeptFrameCase {
    const char* name;
    std::vector<Batch> batches;
    Log hooks;
    Log frames;
    // What the game answers, update by update, when asked whether its
    // picture changed; yes for every update past the end.
    std::vector<bool> pictureChanges = {};
};

void PrintTo(const KeptFrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class GameLoopKeptFrame : public testing::TestWithParam<KeptFrameCase> {};

// The frame presented last is kept as the focus goes, for the window to show
// while no hook runs, and released as the focus comes back. The same while
// the game says its picture stands still: nothing is drawn, and the next
// change lets the kept frame go and draws.
TEST_P(GameLoopKeptFrame, FollowsTheTable)
{
    ScriptedRun run(GetParam().batches);
    run.game.pictureChanges = GetParam().pictureChanges;
    run.run();
    EXPECT_EQ(run.log, GetParam().hooks);
    EXPECT_EQ(run.platform.frames, GetParam().frames);
}

// Where keep and release stand relative to the bar tells when they happened: here before it, while
// events are still polled, as the focus changes. A second LostFocus while unfocused must not keep
// again, and a loss and return within one batch still does both.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameLoopKeptFrame,
    testing::Values(
        KeptFrameCase{"FocusedAllAlongKeepsNothing",
                      {{event(E::KeyPressed), event(E::GainedFocus)}, {}},
                      {"KeyPressed", "GainedFocus", "|", "update", "draw", "|", "update", "draw"},
                      {"|", "|"}},
        KeptFrameCase{"KeptAsTheFocusGoesAndReleasedAsItComesBack",
                      {{event(E::KeyPressed), event(E::LostFocus), event(E::KeyPressed)}, {}, {event(E::GainedFocus)}},
                      {"KeyPressed", "|", "|", "GainedFocus", "|", "update", "draw"},
                      {"keep", "|", "|", "release", "|"}},
        KeptFrameCase{"ASecondLostFocusKeepsNoNewerFrame",
                      {{event(E::LostFocus)}, {event(E::LostFocus)}, {}},
                      {"|", "|", "|"},
                      {"keep", "|", "|", "|"}},
        KeptFrameCase{"RefocusWithinOneBatch",
                      {{event(E::LostFocus), event(E::GainedFocus)}},
                      {"GainedFocus", "|", "update", "draw"},
                      {"keep", "release", "|"}},
        KeptFrameCase{"EachLossOfFocusKeepsTheFrameOfItsTime",
                      {{event(E::LostFocus)}, {event(E::GainedFocus)}, {event(E::LostFocus)}, {}},
                      {"|", "GainedFocus", "|", "update", "draw", "|", "|"},
                      {"keep", "|", "release", "|", "keep", "|", "|"}}),
    [](const testing::TestParamInfo<KeptFrameCase>& info) { return std::string(info.param.name); });

// A keep after the bar comes from a still picture, once update has run and the game has said that
// nothing changed. The first frame, and the first after the focus returns, are drawn even when the
// answer is no. In LosingTheFocusWhileStillKeepsNoOtherFrame the second iteration has kept the
// frame already, so the loss adds no keep and the return just releases it.
INSTANTIATE_TEST_SUITE_P(
    StillPicture, GameLoopKeptFrame,
    testing::Values(
        KeptFrameCase{"AStillPictureIsKeptOnceAndNotDrawnAgain",
                      emptyBatches(4),
                      {"|", "update", "draw", "|", "update", "|", "update", "|", "update"},
                      {"|", "|", "keep", "|", "|"},
                      {true, false, false, false}},
        KeptFrameCase{"TheFirstFrameIsDrawnWhateverTheGameSays",
                      emptyBatches(2),
                      {"|", "update", "draw", "|", "update"},
                      {"|", "|", "keep"},
                      {false, false}},
        KeptFrameCase{"AChangeLetsTheKeptFrameGoAndDraws",
                      {{}, {}, {event(E::KeyPressed)}, {}},
                      {"|", "update", "draw", "|", "update", "KeyPressed", "|", "update", "draw", "|", "update", "draw"},
                      {"|", "|", "keep", "|", "release", "|"},
                      {true, false, true, true}},
        KeptFrameCase{"LosingTheFocusWhileStillKeepsNoOtherFrame",
                      {{}, {}, {event(E::LostFocus)}, {event(E::GainedFocus)}},
                      {"|", "update", "draw", "|", "update", "|", "GainedFocus", "|", "update", "draw"},
                      {"|", "|", "keep", "|", "release", "|"},
                      {true, false, false}},
        KeptFrameCase{"BackInFocusTheFrameIsDrawnOnceThenKept",
                      {{event(E::LostFocus)}, {event(E::GainedFocus)}, {}},
                      {"|", "GainedFocus", "|", "update", "draw", "|", "update"},
                      {"keep", "|", "release", "|", "|", "keep"},
                      {false, false}}),
    [](const testing::TestParamInfo<KeptFrameCase>& info) { return std::string(info.param.name); });

// A picture still only until a frame due soon (a caret's blink) is not
// worth a copy of the frame: nothing is kept until the focus goes.
TEST(GameLoop, APictureStillOnlyForAMomentIsKeptOnlyAsTheFocusGoes)
{
    ScriptedRun run({{}, {}, {}, {event(E::LostFocus)}, {}});
    run.game.pictureChanges = {true, false, false};
    run.game.staysStill = false;
    run.run();
    EXPECT_EQ(run.log, (Log{"|", "update", "draw", "|", "update", "|", "update", "|", "|"}));
    EXPECT_EQ(run.platform.frames, (Log{"|", "|", "|", "keep", "|", "|"}));
}

TEST(GameLoop, KeepingTheFrameKeepsThePaceAndTheFigure)
{
    ScriptedRun run({{}, {event(E::LostFocus)}, {}, {event(E::GainedFocus)}, {}});
    // Keeping takes 5 ms in iteration 2, which must come out of that iteration's wait, leaving 11
    // to sleep rather than making it 21 long.
    run.platform.keepCost = sf::milliseconds(5);
    run.run();
    for (const sf::Time length : run.iterationLengths())
        EXPECT_EQ(length, sf::milliseconds(16));
    for (std::size_t i = 1; i < run.fps.size(); ++i)
        EXPECT_EQ(run.fps[i], 62.5f) << "iteration " << i;
}

// Quits in its last counted update and leaves out the base hooks, so that it adds little work of
// its own to the processor time the test measures.
class CountingGame : public Game {
public:
    explicit CountingGame(int iterations) : iterations(iterations) {}

    void update() override
    {
        fpsSeen.push_back(fps);
        if (static_cast<int>(fpsSeen.size()) == iterations)
            quit();
    }
    void draw() override {}

    void runOn(LoopPlatform& platform) { runLoop(platform); }

    std::vector<float> fpsSeen;

private:
    int iterations;
};

TEST(GameLoopRealTime, PacesBySleepingNotSpinning)
{
    constexpr int iterations = 40;
    CountingGame game(iterations);
    RealTimePlatform platform;

    const auto wallStart = std::chrono::steady_clock::now();
    // std::clock counts the processor time of the process and steady_clock the time that passes; a
    // program asleep moves only the second.
    const std::clock_t cpuStart = std::clock();
    game.runOn(platform);
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // At the 16 ms of the tests above this is 40 x 16 / 1000 = 0.64 s. The last iteration must
    // wait out its period too, although quit was called in it.
    EXPECT_GE(wallSeconds, iterations * Game::framePeriodMs / 1000.0);
    ASSERT_EQ(game.fpsSeen.size(), static_cast<std::size_t>(iterations));
    // 62.5 or lower means the previous iteration lasted at least 16 whole milliseconds.
    for (std::size_t i = 1; i < game.fpsSeen.size(); ++i)
        EXPECT_LE(game.fpsSeen[i], 62.5f) << "iteration " << i;
    // A spinning wait costs about as much processor time as wall time.
    EXPECT_LT(cpuSeconds, 0.5 * wallSeconds);
}

}
