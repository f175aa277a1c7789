// The paced main loop with hooks that do nothing, run for 10 s of real time
// through Game::runLoop, against a copy of the busy-wait loop the game first
// had. Reports the share of iterations lasting exactly 16 whole milliseconds
// (as the loop's own frame-rate figure sees them) and the CPU the process
// burns per second of wall time. Needs an X display: SFML opens one for any
// window object, even one that is never shown.
// QUILLHOP_LOOP_SECONDS shortens the runs while trying things out.

#include "BenchSupport.h"
#include "framework/Game.h"
#include "framework/LoopPlatform.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

double runSeconds()
{
    const char* text = std::getenv("QUILLHOP_LOOP_SECONDS");
    const double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 10;
}

// Real time and no window: nothing to poll.
class WindowlessPlatform : public LoopPlatform {
public:
    bool pollEvent(sf::Event&) override { return false; }
    sf::Time now() override { return clock.getElapsedTime(); }
    void sleep(sf::Time duration) override { sf::sleep(duration); }

private:
    sf::Clock clock;
};

// Hooks that only note the frame-rate figure (the whole milliseconds of the
// iteration before) and end the run when its time is up.
class IdleGame : public Game {
public:
    explicit IdleGame(double seconds) : seconds(seconds) { rates.reserve(static_cast<std::size_t>(seconds * 100)); }

    void update() override
    {
        rates.push_back(fps);
        if (wallSeconds() - start >= seconds)
            quit();
    }
    void draw() override {}

    void runPaced()
    {
        WindowlessPlatform platform;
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

        // The first figure covers the 0 ms before the first iteration.
        std::size_t whole16 = 0;
        std::size_t counted = 0;
        for (std::size_t i = 1; i < game.rates.size(); ++i) {
            ++counted;
            if (game.rates[i] == 62.5f)
                ++whole16;
        }
        state.counters["loop_iterations"] = static_cast<double>(game.rates.size());
        state.counters["share_16ms"] = counted ? static_cast<double>(whole16) / static_cast<double>(counted) : 0;
        state.counters["cpu_per_wall"] = cpu / wall;
    }
}

BENCHMARK_TEMPLATE(BM_Loop, &IdleGame::runPaced)->Name("BM_PacedLoop")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Loop, &IdleGame::runBusyWait)->Name("BM_BusyWaitLoop")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}

BENCHMARK_MAIN();
