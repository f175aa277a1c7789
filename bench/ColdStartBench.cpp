// What a user meets starting the game, which a benchmark repeating its work
// in one warm process never sees: each load in a fresh process started after
// the machine has idled, and the real game's time from its start to its
// first frame that shows the level's tiles, on the bundled level and on a
// 2000 x 2000 one.
//
// Every kind of run takes its turn in each round, so the machine's moods fall
// on all of them alike; each figure is the median over the rounds.
// QUILLHOP_BENCH_IDLE_SECONDS (default 8) is the idle time before every run,
// QUILLHOP_BENCH_ROUNDS (default 5) the rounds; QUILLHOP_BINARY names the
// game, QUILLHOP_SOURCE_DIR the project (for assets/).

#include "BenchSupport.h"
#include "harness/ChildProcess.h"
#include "harness/Polling.h"
#include "harness/ScreenReading.h"
#include "harness/XClient.h"
#include "harness/XServer.h"
#include "level/Level.h"

#include <SFML/Graphics/Image.hpp>

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int levelSide = 2000;
constexpr int largestSide = 4096;

int environmentNumber(const char* name, int fallback)
{
    const char* const value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

const int idleSeconds = environmentNumber("QUILLHOP_BENCH_IDLE_SECONDS", 8);
const int rounds = environmentNumber("QUILLHOP_BENCH_ROUNDS", 5);

void idle()
{
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string writeLevel(const TempDir& dir, const std::string& name, int side)
{
    const std::string path = dir.file(name);
    std::ofstream out(path);
    writeMixedLevel(out, side, side);
    return path;
}

// The runs of the fresh processes below: each prints its milliseconds, the
// peak resident memory it added and the grid's own size, in bytes.

int timeGetlinePass(const char* path)
{
    const double start = wallSeconds();
    std::ifstream in(path);
    std::size_t characters = 0;
    for (std::string line; std::getline(in, line);)
        characters += line.size();
    std::printf("%.3f 0 %zu\n", (wallSeconds() - start) * 1e3, characters);
    return 0;
}

int timeLoad(const char* path, int threads)
{
    const long long residentBefore = peakResidentBytes();
    const double start = wallSeconds();
    Level level;
    const bool loaded = level.load(path, ReaderOptions{threads});
    const double milliseconds = (wallSeconds() - start) * 1e3;
    std::printf("%.3f %lld %lld\n", milliseconds, peakResidentBytes() - residentBefore, gridOwnBytes(level));
    return loaded ? 0 : 1;
}

// The grid of the 2000 x 2000 level made "Empty" on one thread, as the
// reader used to make it, with the 2 MB page hint it gave a large grid or
// without: what the hint does to faulting the pages in.
int timeGrid(bool largePages)
{
    const std::size_t count = static_cast<std::size_t>(levelSide) * levelSide;
    const double start = wallSeconds();
    std::vector<LevelBlock> cells;
    cells.reserve(count);
    if (largePages) {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto first = (reinterpret_cast<std::uintptr_t>(cells.data()) + page - 1) / page * page;
        const auto last = (reinterpret_cast<std::uintptr_t>(cells.data() + count)) / page * page;
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    cells.resize(count);
    std::printf("%.3f 0 %zu\n", (wallSeconds() - start) * 1e3, count * sizeof(LevelBlock));
    return 0;
}

struct Figures {
    double milliseconds = 0;
    double residentBytes = 0;
    double gridBytes = 0;
};

std::optional<Figures> runFresh(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {selfProgram};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::optional<std::string> text = runProgram(command);
    if (!text)
        return std::nullopt;
    Figures figures;
    std::istringstream(*text) >> figures.milliseconds >> figures.residentBytes >> figures.gridBytes;
    return figures;
}

void BM_ColdLoads(benchmark::State& state)
{
    TempDir dir;
    const std::string level = writeLevel(dir, "level.txt", levelSide);
    const std::string largest = writeLevel(dir, "largest.txt", largestSide);
    // Every run of a round, by name: what it runs in its fresh process.
    const std::vector<std::pair<std::string, std::vector<std::string>>> kinds = {
        {"floor", {"--getline", level}},
        {"load", {"--load", level, "0"}},
        {"load_two_threads", {"--load", level, "2"}},
        {"largest_load", {"--load", largest, "0"}},
        {"grid_4k_pages", {"--grid", "small"}},
        {"grid_2m_hint", {"--grid", "large"}},
    };
    for (auto _ : state) {
        std::map<std::string, std::vector<Figures>> runs;
        for (int round = 0; round < rounds; ++round) {
            for (const auto& [name, arguments] : kinds) {
                idle();
                const std::optional<Figures> figures = runFresh(arguments);
                if (!figures) {
                    state.SkipWithError(("the run " + name + " failed").c_str());
                    return;
                }
                runs[name].push_back(*figures);
            }
        }
        for (const auto& [name, figures] : runs) {
            std::vector<double> times, resident;
            for (const Figures& f : figures) {
                times.push_back(f.milliseconds);
                resident.push_back(f.residentBytes);
            }
            state.counters[name + "_ms"] = median(times);
            state.counters[name + "_ms_min"] = *std::min_element(times.begin(), times.end());
            state.counters[name + "_ms_max"] = *std::max_element(times.begin(), times.end());
            state.counters[name + "_rss_MB"] = median(resident) / 1e6;
            state.counters[name + "_grid_MB"] = figures.front().gridBytes / 1e6;
        }
        state.counters["idle_s"] = idleSeconds;
        state.counters["rounds"] = rounds;
    }
}

// A few cells of the first screen with a picture, away from the player's
// start and the top row where the tile slides: they show once the level does.
std::vector<sf::Vector2i> cellsToLookAt(const Level& level)
{
    std::vector<sf::Vector2i> cells;
    for (int y = 5; y < 14 && y < level.height; ++y)
        for (int x = 6; x < 19 && x < level.width; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            if ((block.tileX != 0 || block.tileY != 0) && cells.size() < 4)
                cells.emplace_back(x, y);
        }
    return cells;
}

// The game started on a folder; milliseconds until its window shows the
// level's tiles, or nothing when it never did.
std::optional<double> timeFirstFrame(const XServer& server, const std::string& folder, const Level& level,
    const sf::Image& tileset, const std::vector<sf::Vector2i>& cells)
{
    XClient client(server.displayName());
    ChildProcess::Options options;
    options.arguments = {std::getenv("QUILLHOP_BINARY")};
    options.workingDirectory = folder;
    // Its sound library's files in a private folder, not left in /tmp.
    const TempDir runtime;
    options.environment = {{"DISPLAY", server.displayName()}, {"XDG_RUNTIME_DIR", runtime.path()}};
    const double start = wallSeconds();
    ChildProcess game(options);
    std::optional<WindowId> window;
    const auto showsTheLevel = [&] {
        if (!window)
            window = client.findWindow("Quillhop", std::chrono::milliseconds(0));
        if (!window)
            return false;
        const sf::Image shot = client.capture(*window);
        if (shot.getSize().x == 0)
            return false;
        for (const sf::Vector2i cell : cells) {
            const LevelBlock block = level.getBlock(cell.x, cell.y);
            if (ScreenReading::tileMismatches(shot, tileset, cell.x, cell.y, block.tileX, block.tileY) != 0)
                return false;
        }
        return true;
    };
    bool shown = false;
    const double deadline = start + 30;
    while (!shown && wallSeconds() < deadline) {
        shown = showsTheLevel();
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double milliseconds = (wallSeconds() - start) * 1e3;
    game.stop(std::chrono::milliseconds(2000));
    if (!shown)
        return std::nullopt;
    return milliseconds;
}

void BM_ColdFirstFrame(benchmark::State& state)
{
    const char* binary = std::getenv("QUILLHOP_BINARY");
    sf::Image tileset;
    if (!binary || !tileset.loadFromFile(sourceDir() + "/assets/tiles.png")) {
        state.SkipWithError("set QUILLHOP_BINARY to the game and QUILLHOP_SOURCE_DIR to the project");
        return;
    }
    TempDir bundled, large;
    for (const TempDir* dir : {&bundled, &large})
        for (const char* name : {"tiles.png", "player.png"})
            std::filesystem::copy_file(sourceDir() + "/assets/" + name, dir->file(name));
    std::filesystem::copy_file(sourceDir() + "/assets/Test.txt", bundled.file("Test.txt"));
    writeLevel(large, "Test.txt", levelSide);

    struct Game {
        std::string name;
        std::string folder;
        Level level;
        std::vector<sf::Vector2i> cells;
    };
    std::vector<Game> games(2);
    games[0].name = "bundled";
    games[0].folder = bundled.path();
    games[1].name = "large";
    games[1].folder = large.path();
    for (Game& game : games) {
        if (!game.level.load(game.folder + "/Test.txt") || (game.cells = cellsToLookAt(game.level)).empty()) {
            state.SkipWithError("no level with pictures in its first screen");
            return;
        }
    }

    for (auto _ : state) {
        std::optional<XServer> server;
        try {
            server.emplace(defaultPatience, ScreenSize{1024, 768});
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        std::map<std::string, std::vector<double>> times;
        for (int round = 0; round < rounds; ++round) {
            for (const Game& game : games) {
                idle();
                const std::optional<double> time = timeFirstFrame(*server, game.folder, game.level, tileset, game.cells);
                if (!time) {
                    state.SkipWithError(("the game never showed the " + game.name + " level").c_str());
                    return;
                }
                times[game.name].push_back(*time);
            }
        }
        for (const auto& [name, values] : times) {
            state.counters[name + "_ms"] = median(values);
            state.counters[name + "_ms_min"] = *std::min_element(values.begin(), values.end());
            state.counters[name + "_ms_max"] = *std::max_element(values.begin(), values.end());
        }
        state.counters["idle_s"] = idleSeconds;
        state.counters["rounds"] = rounds;
    }
}

BENCHMARK(BM_ColdLoads)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ColdFirstFrame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "--getline" && argc == 3)
        return timeGetlinePass(argv[2]);
    if (mode == "--load" && argc == 4)
        return timeLoad(argv[2], std::atoi(argv[3]));
    if (mode == "--grid" && argc == 3)
        return timeGrid(std::string(argv[2]) == "large");
    return runBenchmarks(argc, argv);
}
