// The game's thread's part of a copy and of a paste of a megabyte of level
// text, against the frame's 16 ms: what a frame that copies or that a paste
// lands in costs on top of its usual work. The copy goes onto the X
// server's clipboard through SFML (run under Xvfb); the paste's reading and
// parsing run on a thread of their own and are not timed, only the update
// that takes their result and makes the stamp.

#include "editor/ClipText.h"
#include "editor/EditorTools.h"
#include "editor/LevelDocument.h"
#include "game/RegionCommands.h"
#include "game/SystemClipboard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

// 260 x 260 cells of three kinds: 0.97 MB of level text.
constexpr int side = 260;

Level megabyteLevel()
{
    Level level;
    level.newLevel(side, side);
    level.fileName = "Meadow.txt";
    level.tilesetFileName = "tiles.png";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((x + y) % 3 == 0)
                level.setBlock(x, y, LevelBlock("Grass", 1, 2, true, false));
            else if ((x * y) % 5 == 0)
                level.setBlock(x, y, LevelBlock("Platform", 0, 3, false, true));
    return level;
}

sf::Event::KeyEvent controlKey(sf::Keyboard::Key code)
{
    sf::Event::KeyEvent key{};
    key.code = code;
    key.control = true;
    return key;
}

// A clipboard whose text is always the one given: the read costs the game's thread nothing.
class HeldText : public DesktopClipboard {
public:
    explicit HeldText(std::string text) : text(std::move(text)) {}
    void put(const std::string&) override {}
    ClipboardReader::Result read(int) override { return {ClipboardReader::Found::Text, text}; }

private:
    std::string text;
};

struct Editor {
    std::ostringstream out;
    Level level;
    LevelDocument document{level, out};
    EditorTools tools;
    Brush brush;
};

void BM_CopyAMegabyte(benchmark::State& state)
{
    Editor editor;
    editor.document.replace(megabyteLevel());
    editor.tools.setLeftTool(EditorTools::LeftTool::Select);
    editor.tools.update(editor.document, editor.brush, sf::Vector2i(0, 0), true, false, false);
    editor.tools.update(editor.document, editor.brush, sf::Vector2i(side - 1, side - 1), true, false, false);
    editor.tools.release(editor.document, editor.brush);
    SystemClipboard clipboard;
    RegionCommands commands(clipboard);
    for (auto _ : state) {
        commands.handleKey(controlKey(sf::Keyboard::C), editor.document, editor.tools);
        editor.out.str("");
    }
    state.counters["text_MB"] = static_cast<double>(
        ClipText::write(CellClip::of(editor.document.level(), {{0, 0}, {side, side}}), "", "tiles.png").size()) / 1e6;
}

// The update that takes the paste's result and makes it the stamp, or refuses it.
void updateAPasteLandsIn(benchmark::State& state, const std::string& text)
{
    HeldText clipboard(text);
    Editor editor;
    editor.document.replace(megabyteLevel());
    RegionCommands commands(clipboard);
    for (auto _ : state) {
        commands.handleKey(controlKey(sf::Keyboard::V), editor.document, editor.tools);
        double landed = 0;
        while (commands.pasting()) {
            const auto start = std::chrono::steady_clock::now();
            commands.update(editor.document, editor.tools);
            landed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::this_thread::yield();
        }
        state.SetIterationTime(landed);
        editor.tools.endStamp();
        editor.out.str("");
    }
}

void BM_UpdateALevelPasteLandsIn(benchmark::State& state)
{
    updateAPasteLandsIn(state, ClipText::write(CellClip::of(megabyteLevel(), {{0, 0}, {side, side}}), "", "tiles.png"));
}

void BM_UpdateARandomPasteLandsIn(benchmark::State& state)
{
    std::mt19937 random(7);
    std::string bytes;
    for (std::size_t i = 0; i < std::size_t{1} << 20; ++i)
        bytes += static_cast<char>(random());
    updateAPasteLandsIn(state, bytes);
}

}

BENCHMARK(BM_CopyAMegabyte)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UpdateALevelPasteLandsIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UpdateARandomPasteLandsIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
