// The frame while the game keeps the unsaved edits: the player running and a
// stroke painting a cell every update, on the default level and on a
// 4096 x 4096 level read from its file, with the edits kept (the journal's
// words put together on the game's thread, written and synced by the
// keeper's) and without, in turns. Each reports the main thread's CPU an
// update and the longest frame. And the start of --recover with a long
// journal: how long the game's thread is held, against how long the
// journal takes to read. Needs an X display.

#include "BenchSupport.h"
#include "FrameGame.h"
#include "app/RecoveryPrompt.h"
#include "recovery/RecoveryJournal.h"
#include "recovery/RecoveryPlace.h"
#include "doubles/FakeInput.h"

#include <SFML/Window/Context.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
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

// One game painting a cell an update while the player runs; its main
// thread's CPU and its frames are counted.
struct Painter {
    Painter(const std::string& levelFile, const std::string& stateFolder)
    {
        game->files = GameFiles::forLevel(levelFile, "");
        if (!stateFolder.empty())
            game->files.keepRecoveriesIn(stateFolder);
        game->levelRead = [this] { recovery.levelRead(*game); };
        game->updated = [this] { recovery.update(); };
        game->open();
        game->handleEvent(buttonPress(sf::Mouse::Left));
    }

    void frame(FakeInput& input, sf::Vector2f start)
    {
        // The left button paints along the top row, a cell an update and
        // back, through the camera that follows the player.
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

    std::unique_ptr<FrameGame> game = std::make_unique<FrameGame>();
    RecoveryPrompt recovery{RecoveryChoice::Offer}; // goes before the game, whose document it listens to
    double longest = 0;
    double mainCpu = 0;
    std::int64_t updates = 0;
    std::int64_t late = 0;
};

// Argument: the level's side (20: the bundled level, else the largest). Two
// games, one keeping its edits and one not, take turns, 25 frames each, so
// that what else the machine does falls on both alike.
void BM_FrameWhileEditing(benchmark::State& state)
{
    const bool largest = state.range(0) != 20;
    const std::string levelFile = largest ? levels().largest : levels().bundled;
    const std::string stateFolder = levels().dir.file("state");
    std::filesystem::remove_all(stateFolder);

    FakeInput input;
    input.press(sf::Keyboard::Right);
    input.press(sf::Mouse::Left);
    Painter plain(levelFile, "");
    Painter keeping(levelFile, stateFolder);
    if (plain.game->level.width == 0 || keeping.game->level.width == 0) {
        state.SkipWithError("could not read the level");
        return;
    }
    const sf::Vector2f start = largest ? sf::Vector2f(largestSide * 16.f, 100) : sf::Vector2f(100, 100);
    for (Painter* painter : {&plain, &keeping}) {
        painter->game->restart(start);
        // The first frame uploads the pictures and readies the renderer, edits kept or not.
        painter->game->update();
        painter->game->draw();
    }
    std::int64_t frames = 0;
    for (auto _ : state)
        ((frames++ / 25) % 2 ? keeping : plain).frame(input, start);
    state.counters["plain_main_cpu_us"] = plain.mainCpu / static_cast<double>(std::max<std::int64_t>(plain.updates, 1)) * 1e6;
    state.counters["kept_main_cpu_us"] = keeping.mainCpu / static_cast<double>(std::max<std::int64_t>(keeping.updates, 1)) * 1e6;
    state.counters["plain_longest_frame_ms"] = plain.longest * 1e3;
    state.counters["kept_longest_frame_ms"] = keeping.longest * 1e3;
    state.counters["plain_frames_past_16ms"] = static_cast<double>(plain.late);
    state.counters["kept_frames_past_16ms"] = static_cast<double>(keeping.late);
    keeping.recovery.finish();
    state.counters["kept"] = std::filesystem::exists(stateFolder) ? 1 : 0;
    std::filesystem::remove_all(stateFolder);
}

// Ten seconds of frames of each at the game's pace: the keeper writes and
// syncs five times, and copies the level's file once.
BENCHMARK(BM_FrameWhileEditing)->Arg(20)->Arg(largestSide)->Unit(benchmark::kMillisecond)->Iterations(1250);

// Argument: the journal's lines, a cell each, over a 1000 x 1000 level. The
// game starts with --recover and runs its updates until the edits are in
// place: the start (the window, the level's read), and the longest update
// (the one that puts the edits in place among them), against the whole
// wait for the edits.
void BM_RecoverStart(benchmark::State& state)
{
    TempDir dir;
    const std::string levelFile = dir.file("Wide.txt");
    {
        std::ofstream out(levelFile);
        writeMixedLevel(out, 1000, 1000);
    }
    const std::string stateFolder = dir.file("state");
    const RecoveryPlace place = RecoveryPlace::of(levelFile, stateFolder);
    std::filesystem::create_directories(stateFolder);
    std::filesystem::copy_file(levelFile, place.base());
    {
        std::ofstream journal(place.journal());
        journal << RecoveryJournal::header(levelFile);
        for (std::int64_t line = 0; line < state.range(0); ++line)
            journal << "cells " << line % 1000 << ' ' << line / 1000 % 1000 << " 1 Stone,3,0,t,f\n";
    }
    double opened = 0;
    double held = 0;
    double waited = 0;
    for (auto _ : state) {
        FrameGame game;
        RecoveryPrompt recovery{RecoveryChoice::Recover};
        game.files = GameFiles::forLevel(levelFile, "");
        game.files.keepRecoveriesIn(stateFolder);
        game.levelRead = [&] { recovery.levelRead(game); };
        game.updated = [&] { recovery.update(); };
        const double started = wallSeconds();
        const std::uint64_t revision = game.document.revision();
        double longest = 0;
        const auto timed = [&longest](const std::function<void()>& work) {
            const double before = wallSeconds();
            work();
            longest = std::max(longest, wallSeconds() - before);
        };
        game.open();
        opened = wallSeconds() - started;
        while (game.document.revision() == revision + 1 && wallSeconds() - started < 120) {
            timed([&] { game.update(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        waited = wallSeconds() - started;
        held = longest;
        if (!game.document.isModified())
            state.SkipWithError("the edits were not recovered");
        recovery.finish();
    }
    state.counters["start_ms"] = opened * 1e3;
    state.counters["longest_update_ms"] = held * 1e3;
    state.counters["until_recovered_ms"] = waited * 1e3;
    state.counters["longest_update_per_wait"] = held / std::max(waited, 1e-9);
}

BENCHMARK(BM_RecoverStart)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    const sf::Context keepDisplayOpen;
    return runBenchmarks(argc, argv);
}
