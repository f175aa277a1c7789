// The real game binary under a private X server (Xvfb) started by the
// harness, on the default level, for 10 s, focused and then unfocused (the
// focus taken away, as when the user works elsewhere and the game shows its
// kept frame), then focused with the palette open and nothing touched
// (the game standing still), and with a dialog open (Save As, its name's
// field taking the keys, its caret blinking) and nothing touched: the CPU each of its threads uses per second of
// wall time, read from /proc/<pid>/task/<tid>/stat (the main thread's tid
// is the pid; the others are Mesa's software renderer), and the frames it
// presents per second.
//
// Frames are counted from the outside, without touching the game: the tile
// sliding along the top edge moves one pixel per update, and every update is
// followed by a draw that presents. Screenshots of the window's top strip
// every 50 ms find the tile's position; the steps between them, modulo its
// 608-pixel cycle, add up to the frames presented. With the palette or a
// dialog open the tile stands still, and the X server's own reports of
// drawing into the window (DrawingWatch) count the frames instead.
//
// QUILLHOP_BINARY names the game; QUILLHOP_SOURCE_DIR the project (for assets/).

#include "BenchSupport.h"
#include "harness/DrawingWatch.h"
#include "harness/GameSession.h"
#include "harness/ScreenReading.h"
#include "level/Level.h"

#include <SFML/Graphics/Image.hpp>

#include <benchmark/benchmark.h>

#include <X11/keysym.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double measuredSeconds = 10;
constexpr double warmUpSeconds = 1;

// The window's top strip, where the tile slides: all that a sample needs to capture.
const sf::IntRect topStrip(0, 0, ScreenReading::slidingTileCycle + Level::tileSize, Level::tileSize);

int opaquePixels(const sf::Image& picture)
{
    int count = 0;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
        for (unsigned x = 0; x < picture.getSize().x; ++x)
            count += picture.getPixel(x, y).a == 255 ? 1 : 0;
    return count;
}

// CPU seconds (user + system) of every thread of a process, by thread id.
std::map<int, double> threadCpu(pid_t pid, std::map<int, std::string>& names)
{
    std::map<int, double> cpu;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return cpu;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    while (dirent* entry = readdir(dir)) {
        const int tid = std::atoi(entry->d_name);
        if (tid <= 0)
            continue;
        std::ifstream statFile(tasks + "/" + entry->d_name + "/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        names[tid] = stat.substr(open + 1, close - open - 1);
        // After the name: state (field 3) ... utime (14), stime (15).
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int number = 3; number <= 15 && fields >> field; ++number) {
            if (number == 14)
                utime = std::atof(field.c_str());
            if (number == 15)
                stime = std::atof(field.c_str());
        }
        cpu[tid] = (utime + stime) / tick;
    }
    closedir(dir);
    return cpu;
}

void copyAsset(const std::string& name, const TempDir& run)
{
    std::filesystem::copy_file(sourceDir() + "/assets/" + name, run.file(name));
}

enum class Stance { playing, unfocused, paletteOpen, dialogOpen };

void measureRealGame(benchmark::State& state, Stance stance)
{
    const char* binary = std::getenv("QUILLHOP_BINARY");
    sf::Image tileset;
    if (!binary || !tileset.loadFromFile(sourceDir() + "/assets/tiles.png")) {
        state.SkipWithError("set QUILLHOP_BINARY to the game and QUILLHOP_SOURCE_DIR to the project");
        return;
    }
    const sf::Image tile =
        ScreenReading::tilePicture(tileset, ScreenReading::slidingTileX, ScreenReading::slidingTileY);
    // Where all but a few of its opaque pixels match: a sample may catch a
    // frame half presented.
    const int allowedMismatches = opaquePixels(tile) / 10;
    if (opaquePixels(tile) == 0) {
        state.SkipWithError("the sliding tile has no opaque pixels to find it by");
        return;
    }
    const auto findTile = [&](GameSession& session) {
        return ScreenReading::slidingTileLeft(session.capture(topStrip), tile, allowedMismatches);
    };

    for (auto _ : state) {
        // The game reads its level and pictures from the working directory.
        TempDir run;
        for (const char* name : {"Test.txt", "tiles.png", "player.png"})
            copyAsset(name, run);
        // The dialogs' text is the game's font: without it no dialog opens.
        if (stance == Stance::dialogOpen)
            copyAsset("font.png", run);
        GameSession::Options options;
        options.program = binary;
        options.folder = run.file("");
        std::optional<GameSession> started;
        try {
            started.emplace(options);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        GameSession& session = *started;
        const pid_t game = session.game().id();
        if (stance == Stance::unfocused)
            session.client().focus(session.client().rootWindow());
        if (stance == Stance::paletteOpen)
            session.tapKey(XK_Tab);
        if (stance == Stance::dialogOpen)
            session.tapKey(XK_s, {XK_Control_L, XK_Shift_L});
        const bool standsStill = stance == Stance::paletteOpen || stance == Stance::dialogOpen;
        std::this_thread::sleep_for(std::chrono::duration<double>(warmUpSeconds));
        // The dialogs' background, which nothing else in the window is.
        if (stance == Stance::dialogOpen && !ScreenReading::boxOfColour(session.capture(), sf::Color(15, 15, 15))) {
            state.SkipWithError("the Save As dialog did not show");
            return;
        }

        std::optional<DrawingWatch> drawing;
        if (standsStill)
            drawing.emplace(session.server().displayName(), session.window());
        std::map<int, std::string> names;
        const std::map<int, double> cpuBefore = threadCpu(game, names);
        const double wallBefore = wallSeconds();

        long long frames = 0;
        int lost = 0;
        const double firstSample = wallSeconds();
        double lastSample = firstSample;
        if (drawing) {
            std::this_thread::sleep_for(std::chrono::duration<double>(measuredSeconds));
            frames = drawing->drawsSinceLastAsked();
            lastSample = wallSeconds();
        }
        std::optional<int> previous = drawing ? std::nullopt : findTile(session);
        while (!drawing && wallSeconds() - wallBefore < measuredSeconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::optional<int> now = findTile(session);
            if (!now || !previous) {
                ++lost;
                previous = now;
                continue;
            }
            frames += ScreenReading::slidingTileSteps(*previous, *now);
            previous = now;
            lastSample = wallSeconds();
        }

        const std::map<int, double> cpuAfter = threadCpu(game, names);
        const double wall = wallSeconds() - wallBefore;

        double mainThread = 0, others = 0;
        for (const auto& [tid, seconds] : cpuAfter) {
            const auto before = cpuBefore.find(tid);
            const double used = seconds - (before == cpuBefore.end() ? 0 : before->second);
            (tid == game ? mainThread : others) += used;
        }
        state.counters["main_thread_cpu"] = mainThread / wall;
        state.counters["other_threads_cpu"] = others / wall;
        state.counters["threads"] = static_cast<double>(cpuAfter.size());
        const double sampled = lastSample - firstSample;
        state.counters["frames_per_s"] = sampled > 0 ? static_cast<double>(frames) / sampled : 0;
        state.counters["lost_samples"] = lost;
    }
}

void BM_RealGame(benchmark::State& state)
{
    measureRealGame(state, Stance::playing);
}

// frames_per_s counts updates here, since the sliding tile moves only in an
// update: it stays 0 while the window shows the frame kept as the focus went.
void BM_RealGameUnfocused(benchmark::State& state)
{
    measureRealGame(state, Stance::unfocused);
}

// The palette open and nothing touched: the game stands still and draws
// nothing, its window showing the frame kept as it stood still.
void BM_RealGamePaletteStill(benchmark::State& state)
{
    measureRealGame(state, Stance::paletteOpen);
}

// Save As open and nothing touched: the game stands still under it and
// presents a frame only as the caret of the name's field blinks.
void BM_RealGameDialogStill(benchmark::State& state)
{
    measureRealGame(state, Stance::dialogOpen);
}

BENCHMARK(BM_RealGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RealGameUnfocused)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RealGamePaletteStill)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RealGameDialogStill)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}

BENCHMARK_MAIN();
