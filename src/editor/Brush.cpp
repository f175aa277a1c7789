#include "editor/Brush.h"

#include <string>

std::optional<Brush::Kind> Brush::kindForKey(sf::Keyboard::Key key)
{
    return BrushKind::forKey(key);
}

const char* Brush::kindName(Kind kind)
{
    return BrushKind::of(kind).name;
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

Brush::Painted Brush::paintCell(
    Level& level, EditHistory& history, int x, int y, const LevelBlock& painted) const
{
    const bool inside = x >= 0 && y >= 0 && x < level.width && y < level.height;
    // Read in place inside the grid: a stroke paints thousands of cells an update.
    const LevelBlock& current = inside ? level.cellAt(x, y) : Level::outside();
    if (!kindRow().paintsOver(current))
        return {};
    // Painting what is already there changes nothing; only some kinds say so anyway.
    const bool changed = history.setBlock(level, x, y, painted);
    return Painted{changed || kindRow().saysEveryUpdate, changed};
}

std::string Brush::paint(Level& level, EditHistory& history, int x, int y) const
{
    if (!paintCell(level, history, x, y, block()).says)
        return "";
    return kindRow().paintedLine + std::to_string(x) + "," + std::to_string(y);
}
