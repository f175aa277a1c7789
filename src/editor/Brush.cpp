/*
 * Turns a brush's kind and chosen tile into the block it paints, and a cell back into a brush. The
 * kind's table row decides name, flags and which cells are covered; the brush itself adds only the
 * tile, which reaches block(), and through it clip() and over(), by way of picture().
 */
#include "editor/Brush.h"

#include <string>

std::optional<Brush::Kind> Brush::kindForKey(sf::Keyboard::Key key)
{
    return BrushKind::forKey(key);
}

Brush Brush::rightButton()
{
    Brush brush;
    brush.kind = Kind::Clear;
    return brush;
}

Brush Brush::eraser()
{
    Brush brush;
    brush.kind = Kind::Eraser;
    return brush;
}

LevelBlock Brush::block() const
{
    const BrushKind& row = kindRow();
    // A kind without a picture writes tile 0, 0, so the tile chosen for an earlier brush never
    // reaches the cell.
    if (!row.pictured)
        return LevelBlock(row.blockName, 0, 0, row.solid, row.platform);
    const sf::Vector2i tile = picture();
    return LevelBlock(row.blockName, tile.x, tile.y, row.solid, row.platform);
}

sf::Vector2i Brush::picture() const
{
    const BrushKind& row = kindRow();
    return row.ownPicture() ? sf::Vector2i(row.ownTileX, row.ownTileY) : sf::Vector2i(tileX, tileY);
}

CellClip Brush::clip() const
{
    return CellClip(1, 1, {block()});
}

bool Brush::isDefault() const
{
    return kind == Kind::Block && tileX == defaultTileX && tileY == defaultTileY;
}

std::optional<LevelBlock> Brush::over(const LevelBlock& current) const
{
    if (!kindRow().paintsOver(current))
        return std::nullopt;
    return block();
}

std::string Brush::description() const
{
    const BrushKind& row = kindRow();
    // Spikes read just "spikes"; a goal with tile 5, 2 reads "goal (5,2)".
    if (!row.pictured || row.ownPicture())
        return row.name;
    return std::string(row.name) + " (" + std::to_string(tileX) + "," + std::to_string(tileY) + ")";
}

void Brush::pickFrom(const LevelBlock& cell)
{
    // Set first, because the check below must read the new kind's row.
    kind = BrushKind::pickedFrom(cell);
    // A thing paints its own picture: the one chosen before stays for the other kinds.
    if (!kindRow().pictured || kindRow().ownPicture())
        return;
    tileX = cell.tileX;
    tileY = cell.tileY;
}
