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
    if (!row.pictured)
        return LevelBlock(row.blockName, 0, 0, row.solid, row.platform);
    return LevelBlock(row.blockName, tileX, tileY, row.solid, row.platform);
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
    if (!row.pictured)
        return row.name;
    return std::string(row.name) + " (" + std::to_string(tileX) + "," + std::to_string(tileY) + ")";
}

void Brush::pickFrom(const LevelBlock& cell)
{
    kind = BrushKind::pickedFrom(cell);
    if (!kindRow().pictured)
        return;
    tileX = cell.tileX;
    tileY = cell.tileY;
}
