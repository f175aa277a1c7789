/*
 * Switches a brush between kinds by storing the outgoing picture in its kind's slot before the
 * kind changes, then fetching the picture of the new one.
 */
#include "editor/KindPictures.h"

std::size_t KindPictures::slotOf(Brush::Kind kind)
{
    return BrushKind::of(kind).bringsPicture() ? kind.index() : 0;
}

void KindPictures::keep(const Brush& brush)
{
    // A kind that paints no picture (the eraser) keeps the one it was chosen over.
    if (brush.kindRow().pictured)
        kept[slotOf(brush.kind)] = Picture(brush.tileX, brush.tileY);
}

void KindPictures::choose(Brush& brush, Brush::Kind kind)
{
    keep(brush);
    brush.kind = kind;
    const BrushKind& row = BrushKind::of(kind);
    std::optional<Picture> picture = kept[slotOf(kind)];
    // Nothing kept yet: only a kind that brings a picture starts from its row's.
    if (!picture && row.bringsPicture())
        picture = Picture(row.firstTileX, row.firstTileY);
    if (!picture || !row.pictured)
        return;
    brush.tileX = picture->first;
    brush.tileY = picture->second;
}

void KindPictures::pick(Brush& brush, const LevelBlock& cell)
{
    keep(brush);
    brush.pickFrom(cell);
}
