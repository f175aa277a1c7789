// The frame while the game keeps the unsaved edits: the player running and a
// stroke painting a cell every update, on the default level and on a
// 4096 x 4096 level read from its file, with the edits kept (the journal's
// words put together on the game's thread, written and synced by the
// keeper's) and without. Each reports the main thread's CPU an update and the
// longest frame. Needs an X display.

#include "BenchSupport.h"
#include "FrameGame.h"
#include "doubles/FakeInput.h"

#include <SFML/Window/Context.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int largestSide = 4096;

// The levels, written once: the bundled one and the largest a file may ask for.
struct Levels {
    Levels()
    {
        std::filesystem::copy_file(sourceDir() + "/assets/Test.txt", bundled);
        std::filesystem::copy_file(sourceDir() + "/assets/tiles.png", dir.file("tiles.png"));
        std::ofstream out(largest);
        writeMixedLevel(out, largestSide, largestSide);
    }

    TempDir dir;
    std::string bundled = dir.file("Test.txt");
    std::string largest = dir.file("Largest.txt");
};

Levels& levels()
{
    static Levels made;
    return made;
}

// Argument 0: the level's side (20: the bundled level, else the largest);
// argument 1: whether the edits are kept.
void BM_FrameWhileEditing(benchmark::State& state)
{
    const bool largest = state.range(0) != 20;
    const bool keeping = state.range(1) != 0;
    const std::string levelFile = largest ? levels().largest : levels().bundled;
    const std::string stateFolder = levels().dir.file(keeping ? "state" : "unused");
    std::filesystem::remove_all(stateFolder);

    FakeInput input;
    auto game = std::make_unique<FrameGame>();
    game->files = GameFiles::forLevel(levelFile, "");
    if (keeping)
        game->files.keepRecoveriesIn(stateFolder);
    game->open();
    if (game->level().width == 0) {
        state.SkipWithError("could not read the level");
        return;
    }
    // The player runs; the left button paints along the top row, a cell an
    // update and back, through the camera that follows the player.
    input.press(sf::Keyboard::Right);
    input.press(sf::Mouse::Left);
    game->handleEvent(buttonPress(sf::Mouse::Left));
    const sf::Vector2f start = largest ? sf::Vector2f(largestSide * 16.f, 100) : sf::Vector2f(100, 100);
    game->restart(start);
    // The first frame uploads the pictures and readies the renderer, edits kept or not.
    game->update();
    game->draw();

    double longest = 0;
    double mainCpu = 0;
    std::int64_t updates = 0;
    std::int64_t late = 0;
    for (auto _ : state) {
        input.moveMouse({static_cast<int>(updates % 19) * 32 + 16, 48});
        const double wallBefore = wallSeconds();
        const double cpuBefore = threadCpuSeconds();
        game->drainEvents();
        game->update();
        game->draw();
        mainCpu += threadCpuSeconds() - cpuBefore;
        const double took = wallSeconds() - wallBefore;
        longest = std::max(longest, took);
        late += took > 0.016 ? 1 : 0;
        if (++updates % 240 == 0)
            game->restart(start);
        // At the game's pace, so that the keeper writes as often as in a real run.
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, 0.016 - took)));
    }
    state.counters["main_cpu_us"] = updates ? mainCpu / static_cast<double>(updates) * 1e6 : 0;
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["frames_past_16ms"] = static_cast<double>(late);
    state.counters["kept"] = keeping && std::filesystem::exists(stateFolder) ? 1 : 0;
    game->finishRun();
    game.reset();
    std::filesystem::remove_all(stateFolder);
}

// Ten seconds of frames at the game's pace: the keeper writes and syncs
// five times, and copies the level's file once.
BENCHMARK(BM_FrameWhileEditing)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({largestSide, 0})
    ->Args({largestSide, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(625);

} // namespace

int main(int argc, char** argv)
{
    const sf::Context keepDisplayOpen;
    return runBenchmarks(argc, argv);
}
