#pragma once

#include "level/Level.h"
#include "level/LevelBlock.h"
#include "scratch/TempDir.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the benchmark programs share: the big generated levels (the scratch
// folder and the project's folder come from testkit/scratch).

// The block of cell (x, y) in the benchmark levels: a fixed pseudo-random mix
// of about 60 % "Empty", 25 % "Block" and 15 % "Platform", with pictures
// spread over the tileset so that drawing them is real work.
LevelBlock mixedBlock(int x, int y);

// Writes a level of width x height mixed blocks in the level file format,
// row by row, so that even a 56 MB level never sits in memory whole.
void writeMixedLevel(std::ostream& out, int width, int height);

// CPU time of the whole process / of the calling thread, in seconds.
double processCpuSeconds();
double threadCpuSeconds();
// Monotonic wall time in seconds.
double wallSeconds();

// The most this process has had resident so far (VmHWM), in bytes: the peak
// of this program image alone, so a fresh process measures what it does
// itself, not what the process that started it did before.
long long peakResidentBytes();
// The grid's own memory: its cells, and its names' text where it is on the heap.
long long gridOwnBytes(const Level& level);

// Runs a program (the first argument) with the others and returns what it
// printed; nothing when it could not start or did not exit with status 0.
std::optional<std::string> runProgram(const std::vector<std::string>& arguments);
// The path that runs this very program again, in a fresh process.
const char* const selfProgram = "/proc/self/exe";

// Google Benchmark's usual main: parses the arguments and runs every
// benchmark; 1 for an argument it doesn't know, else 0.
int runBenchmarks(int argc, char** argv);
