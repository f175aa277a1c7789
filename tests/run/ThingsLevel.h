#pragma once

// Small levels with things, written as rows of letters: 'g' ground (solid),
// 'p' a one-way platform, 'x' spikes, 'X' spikes written solid, '*' a gem,
// 'c' a checkpoint, 'w' a walker, 'j' a spring, 'F' the flag, 'S' the start,
// '.' an empty cell. The things are the blocks their brushes paint.

#include "editor/Brush.h"
#include "editor/BrushKind.h"
#include "editor/LetterGrid.h"
#include "level/Level.h"
#include "level/LevelBlock.h"

#include <string>
#include <vector>

namespace things {

// The block the brush of this kind paints.
inline LevelBlock brushed(const char* kind)
{
    Brush brush;
    brush.kind = BrushKind::named(kind);
    return brush.block();
}

inline LevelBlock blockOf(char letter)
{
    switch (letter) {
    case 'g': return LevelBlock("Ground", 1, 0, true, false);
    case 'p': return LevelBlock("Platform", 0, 3, false, true);
    case 'x': return brushed("spikes");
    case 'X': {
        LevelBlock solid = brushed("spikes");
        solid.solid = true;
        return solid;
    }
    case '*': return brushed("gem");
    case 'c': return brushed("checkpoint");
    case 'w': return brushed("walker");
    case 'j': return brushed("spring");
    case 'F': return LevelBlock("Flag", 5, 2, false, false);
    case 'S': return LevelBlock("Start", 3, 4, false, false);
    default: return LevelBlock();
    }
}

inline Level levelOf(const std::vector<std::string>& rows)
{
    return letters::levelFrom(rows, blockOf);
}

}
