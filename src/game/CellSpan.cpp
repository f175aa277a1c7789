#include "game/CellSpan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

float CellSpan::tilePosition(int index, int tileSize, float offset, float scale)
{
    return offset + static_cast<float>(static_cast<std::int64_t>(index) * tileSize) * scale;
}

CellSpan CellSpan::visible(int count, int tileSize, float offset, float scale, float low, float high)
{
    const float length = static_cast<float>(std::llabs(tileSize)) * scale;
    if (count <= 0 || !(length != 0) || !std::isfinite(length) || !std::isfinite(offset) || !(low < high))
        return {};

    // The same float arithmetic that places the tile, so the answer agrees
    // with the drawing to the last bit.
    const auto shows = [&](int index) {
        const float start = tilePosition(index, tileSize, offset, scale);
        const float stop = start + length;
        return std::max(start, stop) > low && std::min(start, stop) < high;
    };

    // Solve offset + index * step + [near, far] overlapping (low, high) for
    // the index in double precision: a first guess, widened by two cells for
    // the float rounding of the placement, then trimmed and grown with the
    // exact test. Clamping in double keeps huge quotients off the int range.
    const double step = static_cast<double>(tileSize) * static_cast<double>(scale);
    const double near = std::min(0.0, static_cast<double>(length));
    const double far = std::max(0.0, static_cast<double>(length));
    const double a = (static_cast<double>(low) - offset - far) / step;
    const double b = (static_cast<double>(high) - offset - near) / step;
    constexpr double roundingMargin = 2;
    const double guessFirst = std::max(std::floor(std::min(a, b)) - roundingMargin, 0.0);
    const double guessLast = std::min(std::ceil(std::max(a, b)) + roundingMargin, static_cast<double>(count - 1));
    if (!(guessFirst <= guessLast))
        return {};

    int first = static_cast<int>(guessFirst);
    int last = static_cast<int>(guessLast);
    while (first <= last && !shows(first))
        ++first;
    while (last >= first && !shows(last))
        --last;
    if (first > last)
        return {};
    while (first > 0 && shows(first - 1))
        --first;
    while (last < count - 1 && shows(last + 1))
        ++last;
    return {first, last + 1};
}
