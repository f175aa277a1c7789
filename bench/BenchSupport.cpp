/*
 * Generates repeatable level data, reads the process's clocks and memory, and runs child programs
 * for the benchmarks. A cell's block depends on its coordinates alone, so the level can be written
 * a row at a time and still match cells asked for singly. Nothing is kept between calls: a
 * duration is the difference of two clock readings.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

extern char** environ;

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
    // Both picture coordinates run from 1 to 5, taken from higher bits than the kind's low end; a
    // hash of 0x00030207 gives 1 + 770 % 5 = 1 and 1 + 3 % 5 = 4.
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
            // The colon ends every cell, the row's last one too: a solid block with picture (2, 3)
            // becomes "Block,2,3,t,f:".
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

// The kernel gives the figure in kB, hence the 1024: "VmHWM: 2048 kB" returns 2097152. Without
// such a line the result is -1.
long long peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = "VmHWM:";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atoll(line.c_str() + prefix.size()) * 1024;
    return -1;
}

long long gridOwnBytes(const Level& level)
{
    long long bytes = static_cast<long long>(level.blocks.size()) * static_cast<long long>(sizeof(LevelBlock));
    for (const LevelBlock& block : level.blocks) {
        const char* const text = block.name.data();
        const char* const self = reinterpret_cast<const char*>(&block.name);
        // Text lying inside the string object itself is already counted in the cell's size; only
        // text elsewhere adds its capacity, plus one for the terminating null.
        if (text < self || text >= self + sizeof block.name)
            bytes += static_cast<long long>(block.name.capacity()) + 1;
    }
    return bytes;
}

std::optional<std::string> runProgram(const std::vector<std::string>& arguments)
{
    int output[2];
    if (arguments.empty() || pipe(output) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    // The argument pointers point into these copies, so the strings must stay unchanged until the
    // spawn.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close before the reading, or the loop below would never see the
    // end of the output.
    close(output[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = read(output[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    close(output[0]);
    int status = 0;
    // Waiting comes after the reading, since a child blocked on a full pipe would never exit. A
    // failed spawn skips the wait, as there is no child.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

int runBenchmarks(int argc, char** argv)
{
    // Initialize takes the flags it knows out of argv, so whatever is left is unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
