// The real game binary on the X display it is given (Xvfb), on the default
// level, for 10 s, focused and then unfocused (another window holds the
// focus, as when the user works elsewhere and the game shows its kept frame):
// the CPU each of its threads uses per second of wall time,
// read from /proc/<pid>/task/<tid>/stat (the main thread's tid is the pid;
// the others are Mesa's software renderer), and the frames it presents per
// second.
//
// Frames are counted from the outside, without touching the game: the tile
// sliding along the top edge moves one pixel per update, and every update is
// followed by a draw that presents. Screenshots of the window's top strip
// every 50 ms find the tile's position; the steps between them, modulo its
// 608-pixel cycle, add up to the frames presented.
//
// QUILLHOP_BINARY names the game; QUILLHOP_SOURCE_DIR the project (for assets/).

#include "BenchSupport.h"

#include <SFML/Graphics/Image.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int tilePixels = 32;
constexpr int scrollCycle = 608; // positions 0 to 607, then back to 0
constexpr double measuredSeconds = 10;
constexpr double warmUpSeconds = 1;

struct Pixel {
    int x, y;
    unsigned long rgb;
};

// The opaque pixels of the sliding tile: tileset column 2, row 0.
std::vector<Pixel> slidingTilePixels(const sf::Image& tileset)
{
    std::vector<Pixel> pixels;
    for (int y = 0; y < tilePixels; ++y) {
        for (int x = 0; x < tilePixels; ++x) {
            const sf::Color c = tileset.getPixel(static_cast<unsigned>(2 * tilePixels + x), static_cast<unsigned>(y));
            if (c.a == 255)
                pixels.push_back({x, y, (static_cast<unsigned long>(c.r) << 16) | (c.g << 8) | c.b});
        }
    }
    return pixels;
}

int maskShift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The tile's left edge in the window's top strip, where all but a few of its
// opaque pixels match; none when it can't be found.
std::optional<int> findSlidingTile(Display* display, Window window, const std::vector<Pixel>& tile)
{
    const int stripWidth = scrollCycle + tilePixels;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(stripWidth), tilePixels, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const int rs = maskShift(image->red_mask), gs = maskShift(image->green_mask), bs = maskShift(image->blue_mask);
    std::vector<unsigned long> strip(static_cast<std::size_t>(stripWidth * tilePixels));
    for (int y = 0; y < tilePixels; ++y) {
        for (int x = 0; x < stripWidth; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            strip[static_cast<std::size_t>(y * stripWidth + x)] = (((p & image->red_mask) >> rs) << 16)
                | (((p & image->green_mask) >> gs) << 8) | ((p & image->blue_mask) >> bs);
        }
    }
    XDestroyImage(image);

    const std::size_t allowedMisses = tile.size() / 10;
    std::optional<int> best;
    std::size_t bestMisses = allowedMisses + 1;
    for (int left = 0; left < scrollCycle; ++left) {
        std::size_t misses = 0;
        for (const Pixel& p : tile) {
            if (strip[static_cast<std::size_t>(p.y * stripWidth + left + p.x)] != p.rgb && ++misses >= bestMisses)
                break;
        }
        if (misses < bestMisses) {
            bestMisses = misses;
            best = left;
        }
    }
    return best;
}

std::optional<Window> findWindow(Display* display, Window parent, const char* title)
{
    Window root = 0, ownParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &ownParent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == title)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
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

void copyAsset(const std::string& name, const ScratchDir& run)
{
    std::filesystem::copy_file(sourceDir() + "/assets/" + name, run.file(name));
}

void measureRealGame(benchmark::State& state, bool unfocused)
{
    const char* binary = std::getenv("QUILLHOP_BINARY");
    sf::Image tileset;
    if (!binary || !tileset.loadFromFile(sourceDir() + "/assets/tiles.png")) {
        state.SkipWithError("set QUILLHOP_BINARY to the game and QUILLHOP_SOURCE_DIR to the project");
        return;
    }
    const std::vector<Pixel> tile = slidingTilePixels(tileset);
    Display* display = XOpenDisplay(nullptr);
    if (!display || tile.empty()) {
        state.SkipWithError("needs an X display (xvfb-run -a) and a sliding tile with opaque pixels");
        return;
    }

    for (auto _ : state) {
        // The game reads its level and pictures from the working directory.
        ScratchDir run;
        for (const char* name : {"Test.txt", "tiles.png", "player.png"})
            copyAsset(name, run);
        const std::string folder = run.file("");
        const pid_t game = fork();
        if (game == 0) {
            if (chdir(folder.c_str()) == 0 && freopen("output.txt", "w", stdout))
                execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }

        std::optional<Window> window;
        for (int tries = 0; tries < 200 && !window; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            window = findWindow(display, DefaultRootWindow(display), "Quillhop");
        }
        if (!window) {
            kill(game, SIGTERM);
            waitpid(game, nullptr, 0);
            state.SkipWithError("the game's window did not appear");
            return;
        }
        Window focusHolder = 0;
        if (unfocused) {
            // A window of our own, away from the game's, takes the focus from it.
            focusHolder = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
            XMapWindow(display, focusHolder);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            XSetInputFocus(display, focusHolder, RevertToParent, CurrentTime);
            XSync(display, False);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(warmUpSeconds));

        std::map<int, std::string> names;
        const std::map<int, double> cpuBefore = threadCpu(game, names);
        const double wallBefore = wallSeconds();

        long long frames = 0;
        int lost = 0;
        std::optional<int> previous = findSlidingTile(display, *window, tile);
        const double firstSample = wallSeconds();
        double lastSample = firstSample;
        while (wallSeconds() - wallBefore < measuredSeconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::optional<int> now = findSlidingTile(display, *window, tile);
            if (!now || !previous) {
                ++lost;
                previous = now;
                continue;
            }
            frames += (*now - *previous + scrollCycle) % scrollCycle;
            previous = now;
            lastSample = wallSeconds();
        }

        const std::map<int, double> cpuAfter = threadCpu(game, names);
        const double wall = wallSeconds() - wallBefore;
        kill(game, SIGTERM);
        waitpid(game, nullptr, 0);
        if (focusHolder)
            XDestroyWindow(display, focusHolder);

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
    XCloseDisplay(display);
}

void BM_RealGame(benchmark::State& state)
{
    measureRealGame(state, false);
}

// frames_per_s counts updates here, since the sliding tile moves only in an
// update: it stays 0 while the window shows the frame kept as the focus went.
void BM_RealGameUnfocused(benchmark::State& state)
{
    measureRealGame(state, true);
}

BENCHMARK(BM_RealGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_RealGameUnfocused)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}

BENCHMARK_MAIN();
