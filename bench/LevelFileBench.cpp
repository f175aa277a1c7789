// Reading and writing a 2000 x 2000 level file (about 56 MB) against the
// floors of the standard library doing the plainest possible job on the same
// bytes, and the peak memory of a load in a fresh process.

#include "BenchSupport.h"
#include "HeapCounter.h"
#include "level/Level.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr int levelSide = 2000;

// The level file and the bytes a save of it writes, made once per run.
struct Files {
    Files()
    {
        {
            std::ofstream out(level);
            writeMixedLevel(out, levelSide, levelSide);
        }
        Level source;
        if (!source.load(level) || !source.save(saved))
            std::abort();
        std::ifstream in(saved, std::ios::binary);
        savedBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDir dir;
    std::string level = dir.file("level.txt");
    std::string saved = dir.file("saved.txt");
    std::string written = dir.file("written.txt");
    std::string savedBytes;
};

Files& files()
{
    static Files made;
    return made;
}

// Reports the speed in bytes of the level file per second.
void countFileBytes(benchmark::State& state)
{
    const auto perIteration = static_cast<std::int64_t>(files().savedBytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * perIteration);
}

void BM_ReadLinesFloor(benchmark::State& state)
{
    const std::string& path = files().level;
    std::string line;
    for (auto _ : state) {
        std::ifstream in(path);
        std::size_t characters = 0;
        while (std::getline(in, line))
            characters += line.size();
        benchmark::DoNotOptimize(characters);
    }
    countFileBytes(state);
}

// The level loaded again and again in one process, spread over threads as
// `options` says.
void loadRepeatedly(benchmark::State& state, ReaderOptions options)
{
    const std::string& path = files().level;
    std::optional<Level> level;
    for (auto _ : state) {
        level.emplace();
        if (!level->load(path, options))
            state.SkipWithError("the level did not load");
        benchmark::DoNotOptimize(level->blocks.data());
        // Releasing four million blocks is not part of reading them.
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    countFileBytes(state);
}

void BM_LevelLoad(benchmark::State& state)
{
    loadRepeatedly(state, ReaderOptions());
}

// Held to two threads, as a machine of two cores reads it.
void BM_LevelLoadTwoThreads(benchmark::State& state)
{
    loadRepeatedly(state, ReaderOptions{2});
}

void BM_WriteOnceFloor(benchmark::State& state)
{
    const std::string& bytes = files().savedBytes;
    for (auto _ : state) {
        // A new file each time, as a save makes one: rewriting the old one
        // in place would wait for its pages still going to disk.
        std::remove(files().written.c_str());
        std::ofstream out(files().written, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            state.SkipWithError("the write failed");
    }
    countFileBytes(state);
}

// The generated level, loaded for a benchmark that needs it in memory; the
// benchmark is skipped when it can't be.
bool loadBenchLevel(Level& level, benchmark::State& state)
{
    if (level.load(files().level))
        return true;
    state.SkipWithError("the level did not load");
    return false;
}

// The save's own work without making it durable: the same bytes formatted
// by Level::write into a plain file stream, no fsync, no rename.
void BM_LevelWriteStream(benchmark::State& state)
{
    Level level;
    if (!loadBenchLevel(level, state))
        return;
    for (auto _ : state) {
        std::remove(files().written.c_str());
        std::ofstream out(files().written, std::ios::binary | std::ios::trunc);
        level.write(out);
        out.close();
        if (!out)
            state.SkipWithError("the write failed");
    }
}

// Making the grid the file fills, 2000 x 2000 "Empty" cells: memory a load
// must write that reading the file line by line never touches.
void BM_NewLevelFloor(benchmark::State& state)
{
    std::optional<Level> level;
    for (auto _ : state) {
        level.emplace();
        level->newLevel(levelSide, levelSide);
        benchmark::DoNotOptimize(level->blocks.data());
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
}

// The same write made durable: what a save that survives a power cut cannot go below.
void BM_WriteOnceFsyncFloor(benchmark::State& state)
{
    const std::string& bytes = files().savedBytes;
    for (auto _ : state) {
        std::remove(files().written.c_str());
        std::ofstream out(files().written, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        const int fd = open(files().written.c_str(), O_RDONLY);
        if (!out || fd < 0 || fsync(fd) != 0)
            state.SkipWithError("the write failed");
        if (fd >= 0)
            close(fd);
    }
    countFileBytes(state);
}

void BM_LevelSave(benchmark::State& state)
{
    Level level;
    if (!loadBenchLevel(level, state))
        return;
    for (auto _ : state) {
        if (!level.save(files().saved))
            state.SkipWithError("the level did not save");
    }
    countFileBytes(state);
}

// Runs in a fresh process started by BM_LoadPeakMemory: a peak of the
// process's resident set that earlier benchmarks in the parent can't raise.
int measureLoad(const char* path)
{
    const long long rssBefore = peakResidentBytes();
    const long long heapBefore = HeapCounter::restartPeak();

    Level level;
    const bool loaded = level.load(path);

    const long long rssPeak = peakResidentBytes();
    const long long grid = static_cast<long long>(level.blocks.size()) * static_cast<long long>(sizeof(LevelBlock));
    std::printf("%d %lld %lld %lld %lld\n", loaded ? 1 : 0, grid, gridOwnBytes(level) - grid, rssPeak - rssBefore,
        HeapCounter::peak() - heapBefore);
    return loaded ? 0 : 1;
}

void BM_LoadPeakMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<std::string> text = runProgram({selfProgram, "--measure-load", files().level});
        if (!text) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        std::istringstream fields(*text);
        int loaded = 0;
        double grid = 0, nameHeap = 0, rssDelta = 0, heapDelta = 0;
        fields >> loaded >> grid >> nameHeap >> rssDelta >> heapDelta;
        const double own = grid + nameHeap;
        state.counters["file_MB"] = static_cast<double>(files().savedBytes.size()) / 1e6;
        state.counters["grid_MB"] = own / 1e6;
        state.counters["rss_peak_MB"] = rssDelta / 1e6;
        state.counters["heap_peak_MB"] = heapDelta / 1e6;
        state.counters["rss_ratio"] = rssDelta / own;
        state.counters["heap_ratio"] = heapDelta / own;
    }
}

// Floors next to what they bound, so the noise of a shared machine hits
// both figures of a ratio alike.
BENCHMARK(BM_ReadLinesFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelLoadTwoThreads)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NewLevelFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteOnceFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelWriteStream)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteOnceFsyncFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--measure-load")
        return measureLoad(argv[2]);
    return runBenchmarks(argc, argv);
}
