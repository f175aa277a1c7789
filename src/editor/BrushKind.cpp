/*
 * Finds a kind by scanning the table in row order, either by its key or by the block it paints.
 */
#include "editor/BrushKind.h"

#include <string>

namespace {
using Id = BrushKind::Id;
}

std::optional<BrushKind::Id> BrushKind::forKey(sf::Keyboard::Key key)
{
    // The "clear" row holds Unknown for both its keys, so without this an unknown key would choose
    // it.
    if (key == sf::Keyboard::Unknown)
        return std::nullopt;
    for (const BrushKind& kind : all())
        if (kind.key == key || kind.keypadKey == key)
            return kind.id;
    return std::nullopt;
}

BrushKind::Id BrushKind::pickedFrom(const LevelBlock& cell)
{
    // A kind whose block this is, flags and all, comes first; then the flags decide.
    for (const BrushKind& kind : all())
        if (kind.pictured && kind.chosenByKey() && cell.name == kind.blockName && cell.solid == kind.solid
            && cell.platform == kind.platform)
            return kind.id;
    // A goal cell marked solid matches no row above, since the goal's row is not solid, and is
    // picked as a block.
    if (cell.solid)
        return Id::Block;
    if (cell.platform)
        return Id::Platform;
    if (cell.tileX != 0 || cell.tileY != 0)
        return Id::Decoration;
    return Id::Eraser;
}
