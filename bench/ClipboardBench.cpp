// The game's thread's part of a copy and of a paste of a megabyte of level
// text, against the frame's 16 ms: what a frame that copies or that a paste
// lands in costs on top of its usual work. The copy goes onto the X
// server's clipboard through SFML (run under Xvfb); the paste's reading and
// parsing run on a thread of their own and are not timed, only the update
// that takes their result and makes the stamp.

#include "editor/CellPointer.h"
#include "editor/ClipText.h"
#include "editor/EditorSession.h"
#include "editor/LevelDocument.h"
#include "framework/SystemClipboard.h"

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

sf::Event::KeyEvent key(sf::Keyboard::Key code, bool control = true)
{
    sf::Event::KeyEvent event{};
    event.code = code;
    event.control = control;
    return event;
}

// The mouse with no button down, over no cell.
struct NoMouse : CellPointer {
    bool isDown(sf::Mouse::Button) const override { return false; }
    std::optional<sf::Vector2i> cell() const override { return std::nullopt; }
    bool shift() const override { return false; }
};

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
    explicit Editor(DesktopClipboard& clipboard) : session(document, clipboard) {}

    std::ostringstream out;
    Level level;
    LevelDocument document{level, out};
    EditorSession session;
};

void BM_CopyAMegabyte(benchmark::State& state)
{
    SystemClipboard clipboard;
    Editor editor(clipboard);
    editor.document.replace(megabyteLevel());
    editor.document.select({{0, 0}, {side, side}});
    for (auto _ : state) {
        editor.session.handleKey(key(sf::Keyboard::C));
        editor.out.str("");
    }
    state.counters["text_MB"] = static_cast<double>(
        ClipText::write(CellClip::of(editor.document.level(), {{0, 0}, {side, side}}), "", "tiles.png").size()) / 1e6;
}

// The update that takes the paste's result and makes it the stamp, or refuses it.
void updateAPasteLandsIn(benchmark::State& state, const std::string& text)
{
    HeldText clipboard(text);
    Editor editor(clipboard);
    editor.document.replace(megabyteLevel());
    const NoMouse mouse;
    for (auto _ : state) {
        editor.session.handleKey(key(sf::Keyboard::V));
        double landed = 0;
        while (editor.session.pasting()) {
            const auto start = std::chrono::steady_clock::now();
            editor.session.update(mouse);
            landed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // An update a frame or so, as the game makes them: spinning here
            // would take a core from the reading thread it waits for.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        state.SetIterationTime(landed);
        editor.session.handleKey(key(sf::Keyboard::Escape, false)); // the stamp ends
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
