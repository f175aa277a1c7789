#pragma once

#include "editor/Brush.h"
#include "editor/BrushKind.h"
#include "level/LevelBlock.h"

#include <array>
#include <optional>
#include <utility>

// The picture each kind of brush paints with until the maker picks another.
// The kinds to build with share the picture picked last; a place of the run
// (the goal, the start) brings its own, the tileset's flag or signpost at
// first, and keeps whatever the maker picks while it is the brush. Going
// from one to the other and back gives each its picture again.
class KindPictures {
public:
    // The brush becomes `kind`, with that kind's picture.
    void choose(Brush& brush, Brush::Kind kind);
    // The brush becomes what paints cells like `cell` (a middle-click pick):
    // its kind and picture, the picture the kind's from now on.
    void pick(Brush& brush, const LevelBlock& cell);

private:
    using Picture = std::pair<int, int>;
    // The kinds without a picture of their own share the first; a kind
    // with one has its row's.
    static std::size_t slotOf(Brush::Kind kind);
    void keep(const Brush& brush);

    std::array<std::optional<Picture>, BrushKind::all().size()> kept;
};
