// The editor's large edits through the level document and its tools, as
// the game makes them: a fill of a whole level and its undo, and a stroke
// whose updates lie far apart, so that each paints a long line of cells.
// Each is timed per cell against a fill of 100 x 100: an edit must cost the
// same for each cell whatever its size, and the fill's undo step keep only
// the cells it changed. Then the level's digest a run's start reads on the
// largest level, whose best time is kept by it.

#include "BenchSupport.h"
#include "editor/EditorTools.h"
#include "editor/LevelDocument.h"
#include "run/KeptDigest.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <ostream>
#include <streambuf>

namespace {

// Takes the document's lines and drops them: the game prints one a painted
// cell, and the benchmark is of the edit, not of the terminal.
class Discard : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize size) override { return size; }
};

struct Editor {
    explicit Editor(int side)
    {
        // The edit itself, made at once: what it costs beside the game is
        // quillhop_bench_beside's.
        document.setBeside({std::numeric_limits<std::size_t>::max(), false});
        Level level;
        level.newLevel(side, side);
        document.replace(level);
    }

    // One press of the left button at the cell and its release.
    void click(sf::Vector2i cell)
    {
        tools.update(document, brush, cell, true, false, false);
        tools.release(document, brush);
    }

    Discard discard;
    std::ostream lines{&discard};
    Level edited;
    LevelDocument document{edited, lines};
    EditorTools tools;
    Brush brush;
};

// The bucket over the whole of an empty level, `side` cells square, undone
// after each fill (untimed).
void BM_Fill(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Editor editor(side);
    editor.tools.setLeftTool(EditorTools::LeftTool::Fill);
    for (auto _ : state) {
        editor.click({side / 2, side / 2});
        state.PauseTiming();
        editor.document.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
    // The memory an edit costs: what the history keeps of the last fill, for
    // each cell it changed.
    state.counters["kept_blocks_per_cell"] = static_cast<double>(editor.document.history().storedBlocks())
        / (static_cast<double>(side) * side);
}
BENCHMARK(BM_Fill)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The undo of that fill, the fill made untimed before each.
void BM_FillUndo(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Editor editor(side);
    editor.tools.setLeftTool(EditorTools::LeftTool::Fill);
    for (auto _ : state) {
        state.PauseTiming();
        editor.click({side / 2, side / 2});
        state.ResumeTiming();
        editor.document.undo();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FillUndo)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A stroke through 100,000 cells of a 1000 x 1000 level, back and forth
// along its first 100 rows, the cursor seen at the two ends of each row
// only: every row is a line of cells the tool fills in. The next stroke
// paints them back with the eraser.
void BM_Stroke(benchmark::State& state)
{
    constexpr int side = 1000;
    constexpr int rows = 100;
    Editor editor(side);
    bool erasing = false;
    for (auto _ : state) {
        editor.brush.kind = erasing ? Brush::Kind::Eraser : Brush::Kind::Block;
        for (int row = 0; row < rows; ++row) {
            const bool rightwards = row % 2 == 0;
            for (const int column : {rightwards ? 0 : side - 1, rightwards ? side - 1 : 0})
                editor.tools.update(editor.document, editor.brush, sf::Vector2i(column, row), true, false, false);
        }
        editor.tools.release(editor.document, editor.brush);
        erasing = !erasing;
    }
    state.SetItemsProcessed(state.iterations() * side * rows);
}
BENCHMARK(BM_Stroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The digest on a 4096 x 4096 level of mixed cells: argument 0, the first
// run's start after the level was read (every row hashed, on every core);
// argument 1, a start after a stroke across one row.
void BM_RunStartDigest(benchmark::State& state)
{
    constexpr int side = 4096;
    static const Level level = [] {
        Level mixed;
        mixed.newLevel(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = (y * 3) % 5; x < side; x += 5)
                mixed.setBlock(x, y, (x + y) % 2 ? LevelBlock("Block", 0, 0, true, false) : LevelBlock("Platform", 0, 3, false, true));
        return mixed;
    }();
    KeptDigest digest(level);
    benchmark::DoNotOptimize(digest.value());
    for (auto _ : state) {
        if (state.range(0) == 0)
            digest.allChanged();
        else
            digest.rowChanged(side / 2);
        benchmark::DoNotOptimize(digest.value());
    }
}
BENCHMARK(BM_RunStartDigest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
