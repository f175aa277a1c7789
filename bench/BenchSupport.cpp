#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {
// A hash rather than a generator with state, so any cell can be asked for in
// any order and every run makes the same level.
std::uint32_t cellHash(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}
}

LevelBlock mixedBlock(int x, int y)
{
    const std::uint32_t h = cellHash(x, y);
    const std::uint32_t kind = h % 100;
    const int tileX = 1 + static_cast<int>((h >> 8) % 5);
    const int tileY = 1 + static_cast<int>((h >> 16) % 5);
    if (kind < 60)
        return LevelBlock();
    if (kind < 85)
        return LevelBlock("Block", tileX, tileY, true, false);
    return LevelBlock("Platform", tileX, tileY, false, true);
}

void writeMixedLevel(std::ostream& out, int width, int height)
{
    out << width << "," << height << "\n"
        << "Benchmark level\n"
        << "tiles.png\n";
    std::string row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        for (int x = 0; x < width; ++x) {
            const LevelBlock block = mixedBlock(x, y);
            row += block.name;
            row += ',';
            row += std::to_string(block.tileX);
            row += ',';
            row += std::to_string(block.tileY);
            row += block.solid ? ",t" : ",f";
            row += block.platform ? ",t:" : ",f:";
        }
        row += '\n';
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

namespace {
double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}

double processCpuSeconds() { return seconds(CLOCK_PROCESS_CPUTIME_ID); }
double threadCpuSeconds() { return seconds(CLOCK_THREAD_CPUTIME_ID); }
double wallSeconds() { return seconds(CLOCK_MONOTONIC); }

int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
