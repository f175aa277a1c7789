#include "editor/BrushKind.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
using Key = sf::Keyboard;
using Covers = BrushKind::Covers;
using Id = BrushKind::Id;

// The solid kind keeps the editor's first message, whatever its picture.
const std::vector<BrushKind> kinds = {
    {Id::Block, "block", Key::Num1, Key::Numpad1, "1", "Block", true, false, true, Covers::AllButPlatforms,
        "Platform added at: ", true},
    {Id::Platform, "platform", Key::Num2, Key::Numpad2, "2", "Platform", false, true, true, Covers::AllButPlatforms,
        "One-way platform added at: ", true},
    {Id::Decoration, "decoration", Key::Num3, Key::Numpad3, "3", "Decoration", false, false, true,
        Covers::AllButPlatforms, "Decoration added at: ", true},
    {Id::Eraser, "eraser", Key::Num4, Key::Numpad4, "4", "Empty", false, false, false, Covers::Anything,
        "Erased at: ", false},
    // Places of the run: a run ends at a flag, and the player starts at the first start cell.
    {Id::Goal, "goal", Key::Num5, Key::Numpad5, "5", "Flag", false, false, true, Covers::AllButPlatforms,
        "Goal added at: ", false, "the brush: goal, a flag that ends the run (with the palette's picture)"},
    {Id::Start, "start", Key::Num6, Key::Numpad6, "6", "Start", false, false, true, Covers::AllButPlatforms,
        "Start added at: ", false, "the brush: start, where the player starts (the first one, row by row)"},
    // The right button's: it takes away what stops the player and leaves pictures alone.
    {Id::Clear, "clear", Key::Unknown, Key::Unknown, "", "Empty", false, false, false, Covers::SolidOrPlatform,
        "Block deleted at: ", false},
};
}

const std::vector<BrushKind>& BrushKind::all()
{
    return kinds;
}

namespace {
// Every row where its id says.
const bool inOrder = [] {
    for (std::size_t row = 0; row < kinds.size(); ++row)
        if (static_cast<std::size_t>(kinds[row].id) != row)
            std::abort();
    return true;
}();
}

const BrushKind& BrushKind::of(Id id)
{
    // The table lists the kinds in the order of their ids, so the id is the row:
    // a stroke asks for its kind several times a cell.
    return kinds[static_cast<std::size_t>(id)];
}

std::optional<BrushKind::Id> BrushKind::forKey(sf::Keyboard::Key key)
{
    if (key == sf::Keyboard::Unknown)
        return std::nullopt;
    for (const BrushKind& kind : kinds)
        if (kind.key == key || kind.keypadKey == key)
            return kind.id;
    return std::nullopt;
}

BrushKind::Id BrushKind::pickedFrom(const LevelBlock& cell)
{
    // A kind whose block this is, flags and all, comes first; then the flags decide.
    for (const BrushKind& kind : kinds)
        if (kind.pictured && kind.key != Key::Unknown && cell.name == kind.blockName && cell.solid == kind.solid
            && cell.platform == kind.platform)
            return kind.id;
    if (cell.solid)
        return Id::Block;
    if (cell.platform)
        return Id::Platform;
    if (cell.tileX != 0 || cell.tileY != 0)
        return Id::Decoration;
    return Id::Eraser;
}
