// The route search on each bundled level, on one thread and on every core:
// the time it takes to find the level's route (the recorded run's), and the
// places it kept. The search is deterministic, so both find the same route
// after the same places; the ratio is what the cores buy.

#include "BenchSupport.h"
#include "run/PlaySession.h"
#include "run/RouteSearch.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

const char* const levels[] = {"Test", "Meadow", "Hops", "Thorns", "Critters", "Ramble"};

// Arguments: the level (its index in `levels`) and the threads (0: every core).
void BM_RouteSearch(benchmark::State& state)
{
    Level level;
    if (!level.load(sourceDir() + "/assets/" + levels[state.range(0)] + ".txt")) {
        state.SkipWithError("the bundled level could not be read");
        return;
    }
    RouteSearch::Settings settings;
    settings.threads = static_cast<int>(state.range(1));
    RouteSearch::Result result;
    for (auto _ : state) {
        RouteSearch search(level, PlaySession::fallbackStart, settings);
        result = search.run();
        benchmark::DoNotOptimize(result.route.data());
    }
    if (!result.found)
        state.SkipWithError("no route found");
    state.counters["states"] = result.states;
    state.counters["updates"] = static_cast<double>(result.route.size());
    state.counters["threads"] = settings.threads > 0 ? settings.threads : std::thread::hardware_concurrency();
    state.SetLabel(levels[state.range(0)]);
}
BENCHMARK(BM_RouteSearch)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
