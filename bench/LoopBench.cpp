// The paced main loop with hooks that do nothing, run for 10 s of real time
// through Game::runLoop, against a copy of the busy-wait loop the game first
// had. Reports the share of iterations lasting exactly 16 whole milliseconds
// (as the loop's own frame-rate figure sees them) and the CPU the process
// burns per second of wall time. Needs an X display: SFML opens one for any
// window object, even one that is never shown.
// QUILLHOP_LOOP_SECONDS shortens the runs while trying things out.

#include "BenchSupport.h"
#include "doubles/RealTimePlatform.h"
#include "framework/Game.h"
#include "framework/LoopPlatform.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Context.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double runSeconds()
{
    const char* text = std::getenv("QUILLHOP_LOOP_SECONDS");
    const double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 10;
}

// Hooks that only note when each iteration reached them and what the
// frame-rate figure said, and end the run when its time is up.
class IdleGame : public Game {
public:
    explicit IdleGame(double seconds) : seconds(seconds)
    {
        const auto expected = static_cast<std::size_t>(seconds * 100);
        rates.reserve(expected);
        reached.reserve(expected);
    }

    void update() override
    {
        const double now = wallSeconds();
        rates.push_back(fps);
        reached.push_back(now);
        if (now - start >= seconds)
            quit();
    }
    void draw() override {}

    void runPaced()
    {
        RealTimePlatform platform;
        start = wallSeconds();
        runLoop(platform);
    }

    // The loop as the game first had it: spin on the clock until 16 ms have passed.
    void runBusyWait()
    {
        sf::Clock pacing;
        sf::Clock rate;
        pacing.restart();
        quitting = false;
        fps = 0;
        rate.restart();
        focused = true;
        start = wallSeconds();
        while (!isQuitting()) {
            const sf::Int32 elapsed = rate.getElapsedTime().asMilliseconds();
            fps = static_cast<float>(1000.0 / elapsed);
            rate.restart();
            if (focused) {
                update();
                draw();
            }
            while (pacing.getElapsedTime().asMilliseconds() < framePeriodMs) {
            }
            pacing.restart();
        }
    }

    std::vector<float> rates;
    std::vector<double> reached;

private:
    double seconds;
    double start = 0;
};

template <void (IdleGame::*loop)()>
void BM_Loop(benchmark::State& state)
{
    for (auto _ : state) {
        IdleGame game(runSeconds());
        const double wallBefore = wallSeconds();
        const double cpuBefore = processCpuSeconds();
        (game.*loop)();
        const double cpu = processCpuSeconds() - cpuBefore;
        const double wall = wallSeconds() - wallBefore;

        // An iteration lasts from one update to the next, the same point of
        // the loop each time. That point itself jitters by a few
        // microseconds, which matters for the busy wait: it ends exactly at
        // 16.000 ms, and 15.999 would read as 15 whole ms. So durations are
        // taken to the nearest 10 us before counting whole milliseconds.
        // The game's own figure is counted apart: it is read at a point that
        // shifts from one iteration to the next, so it can say 15 ms for an
        // iteration of 16.
        std::size_t whole16 = 0;
        std::size_t figure16 = 0;
        const std::size_t counted = game.reached.size() - 1;
        for (std::size_t i = 1; i < game.reached.size(); ++i) {
            const double tensOfMicroseconds = std::round((game.reached[i] - game.reached[i - 1]) * 1e5);
            if (static_cast<long>(tensOfMicroseconds / 100) == Game::framePeriodMs)
                ++whole16;
            if (game.rates[i] == 62.5f)
                ++figure16;
        }
        state.counters["loop_iterations"] = static_cast<double>(game.reached.size());
        state.counters["share_16ms"] = counted ? static_cast<double>(whole16) / static_cast<double>(counted) : 0;
        state.counters["share_fps_62_5"] = counted ? static_cast<double>(figure16) / static_cast<double>(counted) : 0;
        state.counters["cpu_per_wall"] = cpu / wall;
    }
}

BENCHMARK_TEMPLATE(BM_Loop, &IdleGame::runPaced)
    ->Name("BM_PacedLoop")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Loop, &IdleGame::runBusyWait)
    ->Name("BM_BusyWaitLoop")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}

int main(int argc, char** argv)
{
    // SFML closes the X display with its last GL object and opens it again
    // with the next game; reconnecting right after a close, Xvfb sometimes
    // refuses. One context held for the whole run keeps the display open.
    const sf::Context keepDisplayOpen;
    return runBenchmarks(argc, argv);
}
