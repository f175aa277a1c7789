// The work of one frame on the default level: one player update with Right
// held, and one whole MyGame::update + draw (presented into its window on the
// X server, which under Xvfb is off-screen memory); the same frame on a
// 4096 x 4096 level with the camera following the player at zoom 1 and 1/4,
// with 10,000 walkers on it against none; a wide window's frame with the
// palette docked and the overview shown against one without; and the
// camera's own update. Needs an X display.

#include "BenchSupport.h"
#include "FrameGame.h"
#include "doubles/FakeInput.h"
#include "editor/Brush.h"
#include "editor/BrushKind.h"
#include "editor/CellRegion.h"
#include "editor/Paint.h"
#include "game/Camera.h"
#include "game/GameFiles.h"
#include "game/LevelPicture.h"
#include "game/Palette.h"
#include "game/MyGame.h"
#include "objects/Player.h"

#include <SFML/Window/Context.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

// A run lasts long enough to cross the level, land and hit walls, and
// restarts from the spawn point so the figure is not that of a player
// standing against a wall.
constexpr int updatesPerRun = 120;

// Two kinds of frame measured in turns of this many frames each within one
// run, so the noise of a shared machine falls on both alike.
constexpr int framesPerTurn = 30;

// The time the frames of each side of such a run took, and their mean.
class FrameTurns {
public:
    using Clock = std::chrono::steady_clock;

    void add(bool second, Clock::duration took)
    {
        spent[second ? 1 : 0] += took;
        ++frames[second ? 1 : 0];
    }
    double micros(bool second) const
    {
        const std::size_t side = second ? 1 : 0;
        if (frames[side] == 0)
            return 0;
        return std::chrono::duration<double, std::micro>(spent[side]).count() / static_cast<double>(frames[side]);
    }
    // The second side's mean frame against the first's.
    double ratio() const { return micros(false) > 0 ? micros(true) / micros(false) : 0; }

private:
    std::array<Clock::duration, 2> spent{};
    std::array<std::int64_t, 2> frames{};
};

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

std::unique_ptr<FrameGame> frameGame;

// Whole frames, the player put back at `start` every `updatesPerStart` updates.
void runFrames(benchmark::State& state, FrameGame& game, sf::Vector2f start, int updatesPerStart)
{
    int updates = 0;
    std::int64_t frames = 0;
    std::int64_t scrolled = 0;
    std::int64_t redrawn = 0;
    for (auto _ : state) {
        game.drainEvents();
        const sf::Vector2i before = game.camera.scroll();
        game.update();
        game.draw();
        ++frames;
        if (game.camera.scroll() != before)
            ++scrolled;
        if (game.lastFrameRedrewPicture())
            ++redrawn;
        if (++updates == updatesPerStart) {
            state.PauseTiming();
            game.restart(start);
            updates = 0;
            state.ResumeTiming();
        }
    }
    // A fair frame has the view moving, as it does behind a running player.
    state.counters["view_moved"] = frames ? static_cast<double>(scrolled) / static_cast<double>(frames) : 0;
    // Zoomed out, the share of frames that drew the kept picture anew, not only copied it.
    state.counters["picture_redrawn"] = frames ? static_cast<double>(redrawn) / static_cast<double>(frames) : 0;
}

// The largest level a file may ask for, every cell a mixed block.
std::unique_ptr<Level> largestLevel;

constexpr int largestSide = 4096;
// The player runs right along a lane through the middle of the largest
// level: two empty rows above a floor. Mixed cells all round would wall it
// in, and a player standing still leaves the view still, a frame the game
// never draws behind a running player.
constexpr int laneFloorRow = largestSide / 2 + 1;
// Updates a run along the lane lasts: at 5 pixels an update, about the half
// of the level right of the start, longer than any repetition runs.
constexpr int laneUpdates = largestSide * Level::tileSize / 2 / 5;

// Swaps the largest level into the game, the player at its middle and the
// camera following it at `zoomNotches` of the wheel; returns where the player starts.
sf::Vector2f onTheLargestLevel(FrameGame& game, int zoomNotches)
{
    if (!largestLevel) {
        largestLevel = std::make_unique<Level>();
        largestLevel->newLevel(largestSide, largestSide);
        for (int y = 0; y < largestSide; ++y)
            for (int x = 0; x < largestSide; ++x)
                largestLevel->setBlock(x, y, mixedBlock(x, y));
        for (int x = 0; x < largestSide; ++x) {
            largestLevel->setBlock(x, laneFloorRow - 2, LevelBlock());
            largestLevel->setBlock(x, laneFloorRow - 1, LevelBlock());
            largestLevel->setBlock(x, laneFloorRow, LevelBlock("Block", 1, 1, true, false));
        }
    }
    std::swap(game.level, *largestLevel);
    const sf::Vector2f start(largestSide * 16.f, largestSide * 16.f);
    game.restart(start);
    game.camera = Camera();
    game.camera.setLevelSize(sf::Vector2i(largestSide * Level::tileSize, largestSide * Level::tileSize));
    game.camera.zoomAt(sf::Vector2i(320, 240), zoomNotches);
    game.camera.resumeFollowing();
    return start;
}

void backToTheDefaultLevel(FrameGame& game)
{
    std::swap(game.level, *largestLevel);
    game.camera = Camera();
    game.restart();
}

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
    runFrames(state, game, sf::Vector2f(100, 100), updatesPerRun);
}

// The default level's frame with the sound on against muted, in one run:
// blocks of frames take turns, so the noise of a shared machine falls on
// both. The sound plays on OpenAL Soft's null device, which mixes every
// sound in real time and plays it nowhere; the player jumps, air-jumps and
// lands as it runs, so sounds start and play through the frames.
void BM_GameFrameSoundOnAgainstMuted(benchmark::State& state)
{
    if (!frameGame || frameGame->level.width == 0) {
        state.SkipWithError("the default frame's game did not start");
        return;
    }
    FrameGame& game = *frameGame;
    if (!game.sound().isOpen()) {
        game.startSound(false);
        for (int wait = 0; wait < 500 && !game.sound().isOpen(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!game.sound().isOpen()) {
            state.SkipWithError("no audio device opened (OpenAL Soft's null device)");
            return;
        }
    }
    FakeInput input;
    input.press(sf::Keyboard::Right);
    game.restart();
    FrameTurns turns; // muted, on
    const auto asked = [&game] {
        return game.sound().asked(SoundEffect::Jump) + game.sound().asked(SoundEffect::AirJump)
            + game.sound().asked(SoundEffect::Land);
    };
    std::array<int, 2> sounds{};
    int updates = 0;
    for (auto _ : state) {
        const bool on = !game.sound().muted();
        const int before = asked();
        const FrameTurns::Clock::time_point start = FrameTurns::Clock::now();
        game.drainEvents();
        // A jump every half second, its air jump a fifth of a second later.
        if (updates % 30 == 0 || updates % 30 == 12)
            game.handleEvent(keyPress(sf::Keyboard::Space));
        game.update();
        game.draw();
        turns.add(on, FrameTurns::Clock::now() - start);
        sounds[on ? 1 : 0] += asked() - before;
        if (++updates % framesPerTurn == 0)
            game.handleEvent(keyPress(sf::Keyboard::M));
        if (updates == updatesPerRun) {
            game.restart();
            updates = 0;
        }
    }
    state.counters["muted_us"] = turns.micros(false);
    state.counters["on_us"] = turns.micros(true);
    state.counters["on_per_muted"] = turns.ratio();
    state.counters["sounds_on"] = sounds[1];
    if (game.sound().muted())
        game.handleEvent(keyPress(sf::Keyboard::M));
}

// The same frame on the 4096 x 4096 level, the player running in its middle
// and the camera following it at zoom 1 (argument 0) or 1/4 (argument -2, in
// wheel notches): the level's size must cost little, and a zoomed-out view,
// 16 times the cells, not much more.
void BM_GameUpdateAndDrawLargest(benchmark::State& state)
{
    if (!frameGame || frameGame->level.width == 0) {
        state.SkipWithError("the default frame's game did not start");
        return;
    }
    FakeInput input;
    input.press(sf::Keyboard::Right);
    FrameGame& game = *frameGame;
    const sf::Vector2f start = onTheLargestLevel(game, static_cast<int>(state.range(0)));
    runFrames(state, game, start, laneUpdates);
    // Tiles the view holds, a measure of the work the zoom adds.
    const sf::Vector2f shown = game.camera.view().getSize();
    const auto tiles = static_cast<std::int64_t>(shown.x / Level::tileSize + 1)
        * static_cast<std::int64_t>(shown.y / Level::tileSize + 1);
    state.counters["cells_in_view"] = static_cast<double>(tiles);
    backToTheDefaultLevel(game);
}

// The same frame on the 4096 x 4096 level with 10,000 walkers spread over it
// (none in the player's lane) against the level without them, in one run:
// blocks of frames take turns, the walkers painted in by the document and
// taken out again by its undo between them, so the noise of a shared machine
// falls on both. Only the walkers near the player move, and only those in
// the view are drawn: the walkers must cost little however many the level has.
void BM_GameFrameWalkersAgainstNone(benchmark::State& state)
{
    if (!frameGame || frameGame->level.width == 0) {
        state.SkipWithError("the default frame's game did not start");
        return;
    }
    constexpr int walkers = 10000;
    FakeInput input;
    input.press(sf::Keyboard::Right);
    FrameGame& game = *frameGame;
    const sf::Vector2f start = onTheLargestLevel(game, static_cast<int>(state.range(0)));
    // Spread by a hash of their number, off the lane.
    CellRegion spread(CellRect{{0, 0}, {largestSide, largestSide}});
    for (std::uint32_t i = 0; spread.count() < walkers; ++i) {
        const std::uint32_t hashed = i * 2654435761u;
        const sf::Vector2i cell(static_cast<int>(hashed % largestSide), static_cast<int>((hashed / largestSide) % largestSide));
        if (cell.y < laneFloorRow - 2 || cell.y > laneFloorRow)
            spread.add(cell);
    }
    Brush walker;
    walker.kind = BrushKind::named("walker");
    const CellClip clip = walker.clip();
    game.document.paint(Paint::over(clip, walker.kindRow().covers, spread));
    FrameTurns turns; // without, with
    bool with = true;
    int updates = 0;
    for (auto _ : state) {
        const FrameTurns::Clock::time_point began = FrameTurns::Clock::now();
        game.drainEvents();
        game.update();
        game.draw();
        turns.add(with, FrameTurns::Clock::now() - began);
        if (++updates % framesPerTurn == 0) {
            if (with)
                game.document.undo();
            else
                game.document.redo();
            with = !with;
            game.restart(start);
        }
    }
    if (with)
        game.document.undo();
    state.counters["without_us"] = turns.micros(false);
    state.counters["with_us"] = turns.micros(true);
    state.counters["with_per_without"] = turns.ratio();
    backToTheDefaultLevel(game);
}

// The rare zoomed-out frame that draws the kept picture anew (the view has
// left it): the view jumps by more than the picture's margin every frame,
// so each one draws it. A player running at full speed needs about one such
// frame in a hundred; this is the longest frame zooming out brings.
void BM_GameDrawZoomedOutRedrawingThePicture(benchmark::State& state)
{
    if (!frameGame || frameGame->level.width == 0) {
        state.SkipWithError("the default frame's game did not start");
        return;
    }
    FrameGame& game = *frameGame;
    onTheLargestLevel(game, -2);
    std::int64_t frames = 0;
    std::int64_t redrawn = 0;
    int direction = 1;
    for (auto _ : state) {
        game.drainEvents();
        game.camera.panBy(sf::Vector2i(direction * (LevelPicture::margin + 1), 0));
        direction = -direction;
        game.draw();
        ++frames;
        if (game.lastFrameRedrewPicture())
            ++redrawn;
    }
    state.counters["picture_redrawn"] = frames ? static_cast<double>(redrawn) / static_cast<double>(frames) : 0;
    backToTheDefaultLevel(game);
}

// A frame of a wide window (1280 x 720) on the 120 x 30 level, the player
// running right, with the palette docked beside the live level (the cursor
// over one of its tiles, so it names it too) and the overview shown, against
// the same window without them, in one run: turns of 30 frames each, as the
// sound's figures are taken, so the noise of a shared machine falls on both.
void BM_GameFrameDockedPaletteAndOverviewAgainstNeither(benchmark::State& state)
{
    FakeInput input;
    input.press(sf::Keyboard::Right);
    static std::unique_ptr<FrameGame> wide;
    if (!wide) {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(sourceDir() + "/assets");
        wide = std::make_unique<FrameGame>();
        wide->files = GameFiles::forLevel("Meadow.txt", "");
        wide->open({1280, 720});
        std::filesystem::current_path(previous);
    }
    FrameGame& game = *wide;
    if (game.level.width == 0) {
        state.SkipWithError("could not load assets/Meadow.txt (set QUILLHOP_SOURCE_DIR)");
        return;
    }
    // Over the docked palette's tile (1, 0), from where the dock is at this width.
    const Palette docked = Palette::docked(sf::IntRect(1280 - Palette::dockedWidth(game.tileset.getSize()), 0,
        Palette::dockedWidth(game.tileset.getSize()), 720), game.tileset.getSize());
    const sf::FloatRect tile = docked.tileArea(1, 0);
    input.moveMouse(sf::Vector2i(static_cast<int>(tile.left) + 8, static_cast<int>(tile.top) + 8));
    game.restart();
    FrameTurns turns; // neither, both
    int updates = 0;
    bool shown = false;
    for (auto _ : state) {
        const FrameTurns::Clock::time_point start = FrameTurns::Clock::now();
        game.drainEvents();
        game.update();
        game.draw();
        turns.add(shown, FrameTurns::Clock::now() - start);
        if (++updates % framesPerTurn == 0) {
            game.handleEvent(keyPress(sf::Keyboard::Tab));
            game.handleEvent(keyPress(sf::Keyboard::O));
            shown = !shown;
        }
        if (updates == updatesPerRun) {
            game.restart();
            updates = 0;
        }
    }
    if (shown) {
        game.handleEvent(keyPress(sf::Keyboard::Tab));
        game.handleEvent(keyPress(sf::Keyboard::O));
    }
    state.counters["neither_us"] = turns.micros(false);
    state.counters["both_us"] = turns.micros(true);
    state.counters["both_per_neither"] = turns.ratio();
}

// The camera's part of an update: the level's size and one step of following
// a player who runs right through the largest level.
void BM_CameraUpdate(benchmark::State& state)
{
    Camera camera;
    const sf::Vector2i level(largestSide * Level::tileSize, largestSide * Level::tileSize);
    sf::Vector2f centre(100, 65536);
    for (auto _ : state) {
        camera.setLevelSize(level);
        camera.follow(centre);
        centre.x += 5;
        if (centre.x > static_cast<float>(level.x))
            centre.x = 100;
        benchmark::DoNotOptimize(camera);
    }
}

BENCHMARK(BM_PlayerUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameUpdateAndDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameFrameSoundOnAgainstMuted)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameUpdateAndDrawLargest)
    ->Arg(0)
    ->Arg(-2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameFrameWalkersAgainstNone)
    ->Arg(0)
    ->Arg(-2)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameDrawZoomedOutRedrawingThePicture)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameFrameDockedPaletteAndOverviewAgainstNeither)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CameraUpdate)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}

int main(int argc, char** argv)
{
    // SFML closes the X display with its last GL object and opens it again
    // with the next; reconnecting right after a close, Xvfb sometimes
    // refuses. One context held for the whole run keeps the display open.
    const sf::Context keepDisplayOpen;
    // The sound's frames play into OpenAL Soft's null device, which every
    // machine has, sound card or not; a configuration given from outside wins.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int status = runBenchmarks(argc, argv);
    // The window and textures go while SFML's shared context still exists.
    frameGame.reset();
    return status;
}
