// Drawing the level into an off-screen 640 x 480 target: the default level
// against a 1000 x 1000 one. Only what the window shows should cost, so the
// two should take about the same time. Needs an X display (xvfb-run -a).

#include "BenchSupport.h"
#include "game/MyGame.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const sf::Color sky(101, 156, 239);

struct Scene {
    Scene()
    {
        target.create(640, 480);
    }

    bool useTileset()
    {
        const bool loaded = game.tileset.loadFromFile(sourceDir() + "/assets/" + game.level.tilesetFileName);
        game.tileSprite = sf::Sprite(game.tileset);
        return loaded;
    }

    // Waits for the GL work too: the software renderer draws only when flushed.
    void finish()
    {
        (void)target.setActive(true);
        glFinish();
    }

    sf::RenderTexture target;
    MyGame game; // its window never opens; drawLevel draws into `target`
};

std::unique_ptr<Scene> defaultScene()
{
    auto scene = std::make_unique<Scene>();
    if (!scene->game.level.load(sourceDir() + "/assets/Test.txt") || !scene->useTileset())
        return nullptr;
    return scene;
}

std::unique_ptr<Scene> largeScene(int side)
{
    auto scene = std::make_unique<Scene>();
    Level& level = scene->game.level;
    level.newLevel(side, side);
    level.tilesetFileName = "tiles.png";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            level.setBlock(x, y, mixedBlock(x, y));
    if (!scene->useTileset())
        return nullptr;
    return scene;
}

// Tiles with a picture among the cells the target shows: the work either way.
int tilesInView(const Level& level)
{
    int tiles = 0;
    for (int y = 0; y < level.height && y < 15; ++y)
        for (int x = 0; x < level.width && x < 20; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            tiles += block.tileX != 0 || block.tileY != 0;
        }
    return tiles;
}

void drawLevel(benchmark::State& state, Scene* scene)
{
    if (!scene) {
        state.SkipWithError("could not load the level or its tileset (set QUILLHOP_SOURCE_DIR)");
        return;
    }
    state.counters["tiles_in_view"] = tilesInView(scene->game.level);
    for (auto _ : state) {
        scene->target.clear(sky);
        scene->game.drawLevel(scene->target, 32, sf::Vector2f(0, 0), 1.0f);
        scene->finish();
    }
}

// Made on first use and released by main before exit: GL objects must go
// while SFML's shared context still exists, not in static destruction.
std::unique_ptr<Scene> defaultLevel;
std::unique_ptr<Scene> largeLevel;

Scene* large()
{
    if (!largeLevel)
        largeLevel = largeScene(1000);
    return largeLevel.get();
}

void BM_DrawLevelDefault(benchmark::State& state)
{
    if (!defaultLevel)
        defaultLevel = defaultScene();
    drawLevel(state, defaultLevel.get());
}

void BM_DrawLevelLarge(benchmark::State& state)
{
    drawLevel(state, large());
}

// What drawing the 1000 x 1000 level cost when every cell was read and drawn,
// off the window or not: the figure that the culling in drawLevel removes.
void BM_DrawLevelLargeEveryCell(benchmark::State& state)
{
    Scene* scene = large();
    if (!scene) {
        state.SkipWithError("could not load the tileset (set QUILLHOP_SOURCE_DIR)");
        return;
    }
    const Level& level = scene->game.level;
    sf::Sprite& sprite = scene->game.tileSprite;
    for (auto _ : state) {
        scene->target.clear(sky);
        for (int y = 0; y < level.height; ++y) {
            for (int x = 0; x < level.width; ++x) {
                const LevelBlock block = level.getBlock(x, y);
                if (block.tileX == 0 && block.tileY == 0)
                    continue;
                sprite.setTextureRect(sf::IntRect(32 * block.tileX, 32 * block.tileY, 32, 32));
                sprite.setPosition(static_cast<float>(x * 32), static_cast<float>(y * 32));
                sprite.setScale(1, 1);
                scene->target.draw(sprite, sf::RenderStates::Default);
            }
        }
        scene->finish();
    }
}

// The warm-up takes the first uploads and shader set-up out of the figures.
BENCHMARK(BM_DrawLevelDefault)
    ->Unit(benchmark::kMicrosecond)
    ->MinWarmUpTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawLevelLarge)
    ->Unit(benchmark::kMicrosecond)
    ->MinWarmUpTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawLevelLargeEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3);

}

int main(int argc, char** argv)
{
    const int status = runBenchmarks(argc, argv);
    defaultLevel.reset();
    largeLevel.reset();
    return status;
}
