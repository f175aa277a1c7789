/*
 * Pins down which run of cells along one axis overlaps a window, as a half-open range from first
 * up to but not including end. Hand-worked placements fix the edge rules and the degenerate
 * inputs. Random placements then compare the computed range with a cell-by-cell test. That test
 * places cells through the same tilePosition the middle test checks for exact rounding, so it
 * relies on that formula being right.
 */
#include "game/CellSpan.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct Case {
    const char* what;
    int count;
    int tileSize;
    float offset;
    float scale;
    int first;
    int end;
};

class VisibleCellsTable : public ::testing::TestWithParam<Case> {
};

TEST_P(VisibleCellsTable, FindsTheCellsThatOverlapTheWindow)
{
    const Case& c = GetParam();
    const CellSpan span = CellSpan::visible(c.count, c.tileSize, c.offset, c.scale, 0, 640);
    // Equal bounds in a row only mean "nothing shows": the span may be empty at some other index,
    // so its bounds are not compared.
    if (c.first == c.end) {
        EXPECT_TRUE(span.empty()) << c.what << ": " << span.first << ".." << span.end;
        return;
    }
    EXPECT_EQ(span.first, c.first) << c.what;
    EXPECT_EQ(span.end, c.end) << c.what;
}

// For double size, cells are 64 pixels wide from -300: cell 4 covers -44..20 and is the first
// seen, cell 14 starts at 596 and cell 15 at 660, so the range is 4..15. A negative scale and a
// negative tile size differ by one cell: the scale also flips the width, so cell 0 covers
// 608..640, while the tile size flips only the position, so cell 0 covers 640..672, out of view.
INSTANTIATE_TEST_SUITE_P(Cases, VisibleCellsTable,
    ::testing::Values(Case{"the default level, exactly the window", 20, 32, 0, 1, 0, 20},
        Case{"a wide level at the origin", 1000, 32, 0, 1, 0, 20},
        Case{"a level narrower than the window", 5, 32, 0, 1, 0, 5},
        Case{"scrolled half a cell: one more shows", 1000, 32, -16, 1, 0, 21},
        Case{"a cell ending exactly on the edge is not seen", 1000, 32, -32, 1, 1, 21},
        Case{"scrolled by a fraction", 1000, 32, -100.5f, 1, 3, 24},
        Case{"the level starting inside the window", 1000, 32, 630, 1, 0, 1},
        Case{"the level starting exactly on the right edge", 1000, 32, 640, 1, 0, 0},
        Case{"half size", 1000, 32, 0, 0.5f, 0, 40},
        Case{"double size, scrolled", 1000, 32, -300, 2, 4, 15},
        Case{"mirrored: cells run leftwards from the offset", 1000, 32, 640, -1, 0, 20},
        Case{"a negative tile size runs leftwards too", 1000, -32, 640, 1, 1, 21},
        Case{"scale 0: tiles of no size", 1000, 32, 100, 0, 0, 0},
        Case{"tile size 0", 1000, 0, 100, 1, 0, 0},
        Case{"no cells", 0, 32, 0, 1, 0, 0},
        Case{"a negative count", -5, 32, 0, 1, 0, 0},
        Case{"far off to the left", 1000, 32, -1.0e9f, 1, 0, 0},
        Case{"far off to the right", 1000, 32, 1.0e9f, 1, 0, 0},
        Case{"a tiny scale puts every cell in view", 1000, 32, 5, 1.0e-6f, 0, 1000},
        Case{"a NaN scale", 1000, 32, 0, nan, 0, 0},
        Case{"a NaN offset", 1000, 32, nan, 1, 0, 0},
        Case{"an infinite offset", 1000, 32, -inf, 1, 0, 0},
        Case{"an infinite scale", 1000, 32, 0, inf, 0, 0},
        // Tiles of about 214.75 pixels.
        Case{"the largest tile size does not overflow", 4096, INT_MAX, -700, 1.0e-7f, 3, 7},
        Case{"the most negative tile size does not overflow", 4096, INT_MIN, 0, -1.0e-7f, 1, 4}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(CellSpanTest, TilePositionMatchesTheIntegerProductThenTheScale)
{
    EXPECT_EQ(CellSpan::tilePosition(3, 32, 10, 0.5f), 10 + static_cast<float>(3 * 32) * 0.5f);
    EXPECT_EQ(CellSpan::tilePosition(7, 32, -100.5f, 1.37f), -100.5f + static_cast<float>(7 * 32) * 1.37f);
    // 4095 * INT_MAX does not fit an int; it is formed in 64 bits.
    EXPECT_EQ(CellSpan::tilePosition(4095, INT_MAX, 0, 1), static_cast<float>(4095LL * INT_MAX));
}

// The search against the definition, on random placements: each cell tested
// on its own, exactly as the drawing places it.
TEST(CellSpanTest, AgreesWithTestingEveryCell)
{
    std::mt19937 random(12345);
    // Integer picks include both ends, real ones exclude the upper.
    const auto pick = [&](auto low, auto high) {
        if constexpr (std::is_integral_v<decltype(low)>)
            return std::uniform_int_distribution<decltype(low)>(low, high)(random);
        else
            return std::uniform_real_distribution<decltype(low)>(low, high)(random);
    };
    const std::vector<int> oddTileSizes{0, 1, -1, 7, 32, -32, 1000, INT_MAX, INT_MIN};
    // The periods 3, 4, 5 and 7 below share no factor, so every combination of their cases turns
    // up within 420 rounds.
    for (int round = 0; round < 3000; ++round) {
        const int count = pick(0, 2500);
        // The 8 is the last index of oddTileSizes and must follow its length.
        const int tileSize = round % 4 == 0 ? oddTileSizes[static_cast<std::size_t>(pick(0, 8))] : pick(-64, 64);
        float scale = 0;
        switch (round % 5) {
        case 0: scale = pick(-4.0f, 4.0f); break;
        case 1: scale = std::pow(10.0f, pick(-9.0f, -3.0f)) * (pick(0, 1) ? 1 : -1); break;
        case 2: scale = std::pow(10.0f, pick(1.0f, 6.0f)); break;
        case 3: scale = static_cast<float>(pick(-3, 3)) * 0.5f; break;
        default: scale = 1; break;
        }
        // Near 1e12 neighbouring floats lie 65536 apart, so many cells round to one position.
        const float offset = round % 7 == 0 ? pick(-1.0e12f, 1.0e12f) : pick(-80000.0f, 80000.0f);
        const float low = round % 3 == 0 ? pick(-500.0f, 500.0f) : 0;
        const float high = round % 3 == 0 ? low + pick(1.0f, 2000.0f) : 640;

        // Widened before taking the absolute value, since that of INT_MIN does not fit an int. The
        // scale keeps its sign, so stop may lie left of start.
        const float length = static_cast<float>(std::llabs(tileSize)) * scale;
        std::vector<int> shown;
        // Without this, a cell of no size at 100 would pass the overlap test below.
        if (length != 0 && std::isfinite(length)) {
            for (int i = 0; i < count; ++i) {
                const float start = CellSpan::tilePosition(i, tileSize, offset, scale);
                const float stop = start + length;
                if (std::max(start, stop) > low && std::min(start, stop) < high)
                    shown.push_back(i);
            }
        }
        const CellSpan span = CellSpan::visible(count, tileSize, offset, scale, low, high);
        SCOPED_TRACE(::testing::Message() << "count " << count << ", tile " << tileSize << ", offset " << offset
                                          << ", scale " << scale << ", window " << low << ".." << high);
        if (shown.empty()) {
            ASSERT_TRUE(span.empty()) << span.first << ".." << span.end;
            continue;
        }
        ASSERT_EQ(span.first, shown.front());
        ASSERT_EQ(span.end, shown.back() + 1);
        // The ends alone would miss a gap: cells 3 and 5 give 3..6, three cells against two shown.
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(span.end - span.first)) << "the shown cells are not one run";
    }
}

}
