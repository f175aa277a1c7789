/*
 * Fills in a Paint for each kind of change but the single stroke cell, leaving the struct's
 * defaults where they fit.
 */
#include "editor/Paint.h"

Paint Paint::over(const CellClip& brush, BrushKind::Covers covers, const CellRect& area)
{
    // The paint holds a reference to the clip, not a copy, so the clip must outlive it.
    Paint paint{brush, area, nullptr, covers};
    paint.step = Step::OfItsOwn;
    return paint;
}

Paint Paint::over(const CellClip& brush, BrushKind::Covers covers, const CellRegion& region)
{
    Paint paint{brush, region.area(), &region, covers};
    paint.step = Step::OfItsOwn;
    return paint;
}

Paint Paint::copiedAt(const CellClip& cells, sf::Vector2i at)
{
    Paint paint{cells, CellRect{at, cells.size()}, nullptr, BrushKind::Covers::AllButPlatforms};
    paint.emptyLeavesBelow = true;
    return paint;
}

Paint Paint::moved(const CellClip& cells, const CellRect& from, sf::Vector2i to)
{
    Paint paint = copiedAt(cells, to);
    paint.step = Step::OfItsOwn;
    paint.lifted = from;
    return paint;
}
