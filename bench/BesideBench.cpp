// Every action a level maker takes on the largest level, in the real game's
// update with the player running (a window on Xvfb, as the frame benchmarks
// use): the longest update while the action runs beside the game, and its
// time to done; and the same action made at once in the update that asks
// for it (every change below the document's threshold), which the game did
// for all of them before, as the one update it takes. Needs an X display.

#include "BenchSupport.h"
#include "FrameGame.h"
#include "doubles/FakeInput.h"

#include <SFML/Window/Context.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int largestSide = 4096;
constexpr int selectionSide = 1000;

Level mixedLevel(int width, int height)
{
    Level level;
    level.newLevel(width, height);
    level.tilesetFileName = "tiles.png";
    level.infoLine = "beside the game";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            level.blocks[level.indexOf(x, y)] = mixedBlock(x, y);
    return level;
}

Level emptyLevel(int side)
{
    Level level;
    level.newLevel(side, side);
    level.tilesetFileName = "tiles.png";
    return level;
}

// One game in its window, the player running right along the top.
struct Scene {
    explicit Scene(const std::string& folder)
    {
        std::filesystem::copy_file(sourceDir() + "/assets/tiles.png", folder + "/tiles.png",
            std::filesystem::copy_options::overwrite_existing);
        game.files = GameFiles::forLevel(folder + "/Large.txt", "");
        game.open();
        input.press(sf::Keyboard::Right);
    }

    // Puts `level` in place, untimed, and lets the game settle on it.
    void use(Level level)
    {
        input.release(sf::Mouse::Left);
        if (game.editor.paletteOpen)
            game.handleEvent(keyPress(sf::Keyboard::Tab));
        frame();
        game.document.finishWork();
        game.document.replace(std::move(level));
        game.restart({largestSide * 16.f, 100});
        for (int i = 0; i < 3; ++i)
            frame();
    }

    // The level cell under the middle of the window.
    sf::Vector2i middleCell() const
    {
        const sf::Vector2f world = game.camera.worldPoint({320, 240});
        return {static_cast<int>(world.x) / Level::tileSize, static_cast<int>(world.y) / Level::tileSize};
    }

    // One frame at the game's pace, `before` (the action's input) handled
    // first as the loop handles events; returns the update's own time.
    double frame(const std::function<void()>& before = {})
    {
        const double start = wallSeconds();
        game.drainEvents();
        if (before)
            before();
        game.update();
        const double updated = wallSeconds() - start;
        game.draw();
        const double took = wallSeconds() - start;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, 0.016 - took)));
        return updated;
    }

    FakeInput input;
    FrameGame game;
};

// What one action cost: beside the game, and made at once.
struct Cost {
    double longestUpdate = 0; // while it ran beside the game, the trigger's update included
    double toDone = 0;        // from its update to the one it landed in
    double atOnce = 0;        // the one update it takes made at once
};

// An action: what readies it (untimed) and the input of the update that asks for it.
struct Action {
    std::function<void(Scene&)> ready;
    std::function<void(Scene&)> ask;
    bool changes = true; // the level: all but a save
};

double runBeside(Scene& scene, const Action& action, Cost& cost)
{
    action.ready(scene);
    const std::uint64_t before = scene.game.document.revision();
    const double start = wallSeconds();
    double longest = scene.frame([&] { action.ask(scene); });
    int frames = 0;
    while (scene.game.document.progress() && frames++ < 100000)
        longest = std::max(longest, scene.frame());
    cost.toDone = wallSeconds() - start;
    cost.longestUpdate = longest;
    return static_cast<double>(scene.game.document.revision() - before);
}

void measure(benchmark::State& state, const std::function<Level()>& level, const Action& action)
{
    TempDir folder;
    Scene scene(folder.path());
    Cost cost;
    const Level start = level();
    for (auto _ : state) {
        scene.game.document.setBeside({});
        scene.use(start);
        const double told = runBeside(scene, action, cost);
        if (told == 0 && action.changes) {
            state.SkipWithError("the action changed nothing");
            return;
        }
        // The same at once: every change below the threshold.
        scene.game.document.setBeside({std::numeric_limits<std::size_t>::max(), false});
        scene.use(start);
        action.ready(scene);
        cost.atOnce = scene.frame([&] { action.ask(scene); });
    }
    state.counters["longest_update_ms"] = cost.longestUpdate * 1e3;
    state.counters["to_done_ms"] = cost.toDone * 1e3;
    state.counters["at_once_ms"] = cost.atOnce * 1e3;
}

void key(Scene& scene, sf::Keyboard::Key code, bool control = true, bool shift = false)
{
    scene.game.handleEvent(keyPress(code, control, shift));
}

// A press of the left button over the middle of the window, released an update later.
Action click(std::function<void(Scene&)> ready)
{
    return {[ready](Scene& scene) {
                ready(scene);
                scene.input.moveMouse({320, 240});
            },
        [](Scene& scene) {
            scene.input.press(sf::Mouse::Left);
            scene.game.handleEvent(buttonPress(sf::Mouse::Left));
        }};
}

void releaseMouse(Scene& scene)
{
    scene.input.release(sf::Mouse::Left);
    scene.frame();
}

// The 1000 x 1000 cells around the middle of the window, selected.
void selectAround(Scene& scene)
{
    const sf::Vector2i middle = scene.middleCell();
    scene.game.document.select({{middle.x - selectionSide / 2, std::max(0, middle.y - selectionSide / 2)},
        {selectionSide, selectionSide}});
}

const Action fillTheLevel = click([](Scene& scene) {
    if (scene.game.editor.leftTool() != EditorTools::LeftTool::Fill)
        key(scene, sf::Keyboard::G, false);
});

// The fill made and landed, its button up: for its undo and redo.
void filled(Scene& scene)
{
    Cost ignored;
    runBeside(scene, fillTheLevel, ignored);
    releaseMouse(scene);
    scene.game.document.finishWork();
}

void BM_FillTheWholeLevel(benchmark::State& state)
{
    measure(state, [] { return emptyLevel(largestSide); }, fillTheLevel);
}

void BM_UndoTheFill(benchmark::State& state)
{
    measure(state, [] { return emptyLevel(largestSide); },
        {filled, [](Scene& scene) { key(scene, sf::Keyboard::Z); }});
}

void BM_RedoTheFill(benchmark::State& state)
{
    measure(state, [] { return emptyLevel(largestSide); },
        {[](Scene& scene) {
             filled(scene);
             key(scene, sf::Keyboard::Z);
             scene.game.document.finishWork();
         },
            [](Scene& scene) { key(scene, sf::Keyboard::Z, true, true); }});
}

void BM_Save(benchmark::State& state)
{
    measure(state, [] { return mixedLevel(largestSide, largestSide); },
        {[](Scene&) {}, [](Scene& scene) { key(scene, sf::Keyboard::S); }, false});
}

void BM_CutASelection(benchmark::State& state)
{
    measure(state, [] { return mixedLevel(largestSide, largestSide); },
        {selectAround, [](Scene& scene) { key(scene, sf::Keyboard::X); }});
}

void BM_MoveASelection(benchmark::State& state)
{
    measure(state, [] { return mixedLevel(largestSide, largestSide); },
        {[](Scene& scene) {
             if (scene.game.editor.leftTool() != EditorTools::LeftTool::Select)
                 key(scene, sf::Keyboard::E, false);
             scene.input.moveMouse({320, 240});
             selectAround(scene);
             // Pressed inside the selection and dragged; the release moves the cells.
             scene.input.press(sf::Mouse::Left);
             scene.frame([&] { scene.game.handleEvent(buttonPress(sf::Mouse::Left)); });
             scene.input.moveMouse({320 + 5 * Level::tileSize, 240 + 3 * Level::tileSize});
             scene.frame();
         },
            [](Scene& scene) { scene.input.release(sf::Mouse::Left); }});
}

// The 1000 x 1000 cells copied, pasted as the stamp (the paste read on its own thread, untimed).
void stampReady(Scene& scene)
{
    selectAround(scene);
    key(scene, sf::Keyboard::C);
    key(scene, sf::Keyboard::V);
    for (int frames = 0; scene.game.editor.pasting() && frames < 10000; ++frames)
        scene.frame();
    scene.game.document.clearSelection();
    scene.input.moveMouse({320, 240});
}

void BM_PutAStampDown(benchmark::State& state)
{
    const Action put = click(stampReady);
    measure(state, [] { return mixedLevel(largestSide, largestSide); }, put);
}

// A column or a row added or removed at an edge, as Control+(Shift+)arrows in the palette do.
void resize(benchmark::State& state, sf::Keyboard::Key arrow, bool atTopLeft)
{
    measure(state, [] { return mixedLevel(largestSide - 1, largestSide - 1); },
        {[](Scene& scene) {
             if (!scene.game.editor.paletteOpen)
                 key(scene, sf::Keyboard::Tab, false);
         },
            [arrow, atTopLeft](Scene& scene) { key(scene, arrow, true, atTopLeft); }});
}

void BM_ColumnAddedAtTheRight(benchmark::State& state) { resize(state, sf::Keyboard::Right, false); }
void BM_ColumnRemovedAtTheRight(benchmark::State& state) { resize(state, sf::Keyboard::Left, false); }
void BM_RowAddedAtTheBottom(benchmark::State& state) { resize(state, sf::Keyboard::Down, false); }
void BM_RowRemovedAtTheBottom(benchmark::State& state) { resize(state, sf::Keyboard::Up, false); }
void BM_ColumnAddedAtTheLeft(benchmark::State& state) { resize(state, sf::Keyboard::Left, true); }
void BM_ColumnRemovedAtTheLeft(benchmark::State& state) { resize(state, sf::Keyboard::Right, true); }
void BM_RowAddedAtTheTop(benchmark::State& state) { resize(state, sf::Keyboard::Up, true); }
void BM_RowRemovedAtTheTop(benchmark::State& state) { resize(state, sf::Keyboard::Down, true); }

void BM_NewLevel(benchmark::State& state)
{
    measure(state, [] { return mixedLevel(largestSide, largestSide); },
        {[](Scene&) {}, [](Scene& scene) { key(scene, sf::Keyboard::N); }});
}

void BM_UndoTheNewLevel(benchmark::State& state)
{
    measure(state, [] { return mixedLevel(largestSide, largestSide); },
        {[](Scene& scene) {
             key(scene, sf::Keyboard::N);
             scene.game.document.finishWork();
         },
            [](Scene& scene) { key(scene, sf::Keyboard::Z); }});
}

} // namespace

#define BESIDE(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)
BESIDE(BM_FillTheWholeLevel);
BESIDE(BM_UndoTheFill);
BESIDE(BM_RedoTheFill);
BESIDE(BM_Save);
BESIDE(BM_CutASelection);
BESIDE(BM_MoveASelection);
BESIDE(BM_PutAStampDown);
BESIDE(BM_ColumnAddedAtTheRight);
BESIDE(BM_ColumnRemovedAtTheRight);
BESIDE(BM_RowAddedAtTheBottom);
BESIDE(BM_RowRemovedAtTheBottom);
BESIDE(BM_ColumnAddedAtTheLeft);
BESIDE(BM_ColumnRemovedAtTheLeft);
BESIDE(BM_RowAddedAtTheTop);
BESIDE(BM_RowRemovedAtTheTop);
BESIDE(BM_NewLevel);
BESIDE(BM_UndoTheNewLevel);

int main(int argc, char** argv)
{
    const sf::Context keepDisplayOpen;
    return runBenchmarks(argc, argv);
}
