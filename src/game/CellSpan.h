#pragma once

// A run of cells along one axis of the level grid: from `first` up to, not
// including, `end`. The level drawing uses it to visit only the cells that
// the target can show.
struct CellSpan {
    int first = 0;
    int end = 0;

    bool empty() const { return first >= end; }

    // Where the level drawing puts the tile of cell `index` along one axis:
    // offset + index * tileSize * scale, the product of the two integers
    // formed exactly (in 64 bits, so no tile size overflows it), then
    // converted to float and scaled.
    static float tilePosition(int index, int tileSize, float offset, float scale);

    // The cells among 0 .. count - 1 whose tile, drawn at tilePosition and
    // |tileSize| * scale long, overlaps the stretch from low to high of the
    // same axis by more than a point. Nothing for a tile of no length, or a
    // non-finite offset or scale. Tiles are laid in order along the axis, so
    // the visible ones are always one run; this finds it with a few
    // computations, whatever the count.
    static CellSpan visible(int count, int tileSize, float offset, float scale, float low, float high);
};
