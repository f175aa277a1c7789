// The work of one frame on the default level: one player update with Right
// held, and one whole MyGame::update + draw (presented into its window on the
// X server, which under Xvfb is off-screen memory). Needs an X display.

#include "BenchSupport.h"
#include "doubles/FakeInput.h"
#include "game/MyGame.h"
#include "objects/Player.h"

#include <SFML/Window/Context.hpp>
#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A run lasts long enough to cross the level, land and hit walls, and
// restarts from the spawn point so the figure is not that of a player
// standing against a wall.
constexpr int updatesPerRun = 120;

void BM_PlayerUpdate(benchmark::State& state)
{
    Level level;
    if (!level.load(sourceDir() + "/assets/Test.txt")) {
        state.SkipWithError("could not load assets/Test.txt (set QUILLHOP_SOURCE_DIR)");
        return;
    }
    FakeInput input;
    input.press(sf::Keyboard::Right);
    const Player start(sf::Vector2f(100, 100));
    Player player = start;
    int updates = 0;
    for (auto _ : state) {
        player.update(level);
        if (++updates == updatesPerRun) {
            state.PauseTiming();
            player = start;
            updates = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(player.getPosition());
}

// MyGame with the window opened by hand instead of by run(), so that one
// frame's hooks can be called in a loop.
class FrameGame final : public MyGame {
public:
    void open()
    {
        sf::ContextSettings settings(0, 0, 8, 2, 0);
        window.create(sf::VideoMode(640, 480, 32), "Quillhop", sf::Style::Close, settings);
        loadContent();
        initialize();
    }

    void drainEvents()
    {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
    }

    void restart()
    {
        player.setPosition(sf::Vector2f(100, 100));
        player.setVelocity(sf::Vector2f(0, 0));
    }
};

std::unique_ptr<FrameGame> frameGame;

void BM_GameUpdateAndDraw(benchmark::State& state)
{
    FakeInput input;
    input.press(sf::Keyboard::Right);
    if (!frameGame) {
        // The game reads "Test.txt" and its pictures from the working directory.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(sourceDir() + "/assets");
        frameGame = std::make_unique<FrameGame>();
        frameGame->open();
        std::filesystem::current_path(previous);
    }
    FrameGame& game = *frameGame;
    if (game.level.width == 0) {
        state.SkipWithError("could not load assets/Test.txt (set QUILLHOP_SOURCE_DIR)");
        return;
    }
    int updates = 0;
    for (auto _ : state) {
        game.drainEvents();
        game.update();
        game.draw();
        if (++updates == updatesPerRun) {
            state.PauseTiming();
            game.restart();
            updates = 0;
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_PlayerUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameUpdateAndDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}

int main(int argc, char** argv)
{
    // SFML closes the X display with its last GL object and opens it again
    // with the next; reconnecting right after a close, Xvfb sometimes
    // refuses. One context held for the whole run keeps the display open.
    const sf::Context keepDisplayOpen;
    const int status = runBenchmarks(argc, argv);
    // The window and textures go while SFML's shared context still exists.
    frameGame.reset();
    return status;
}
