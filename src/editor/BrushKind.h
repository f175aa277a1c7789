#pragma once

#include "level/CellNames.h"
#include "level/LevelBlock.h"

#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The kinds of brush, in one table: what each paints, over which cells, the
// key that chooses it, what the palette and the status line call it and the
// line it prints. The keys, the palette's list, the usage and the manual's
// controls, the status line, the tools and the editor fuzzer all read them
// from here, so a new kind is one row of the table (kindTable, below) and
// nothing else.
struct BrushKind {
    // A kind: its row in the table.
    class Id {
    public:
        constexpr Id() = default;
        constexpr explicit Id(std::size_t row) : row(static_cast<std::uint8_t>(row)) {}
        constexpr std::size_t index() const { return row; }
        constexpr bool operator==(Id other) const { return row == other.row; }
        constexpr bool operator!=(Id other) const { return row != other.row; }

        // The kinds the editor's own code names, found in the table by name.
        static const Id Block, Platform, Decoration, Eraser, Goal, Start, Clear;

    private:
        std::uint8_t row = 0;
    };

    // Which cells a kind paints over.
    enum class Covers {
        AllButPlatforms, // never a cell named "Platform"
        Anything,        // every cell
        SolidOrPlatform, // only cells that stop the player
    };

    const char* name; // lower-case, as the palette and the status line show it
    // Chooses it (top row, keypad); sf::Keyboard::Unknown for a kind no key chooses.
    sf::Keyboard::Key key;
    sf::Keyboard::Key keypadKey;
    const char* keyLabel;
    // The block it paints: with the brush's picture, or with none (tile 0, 0).
    const char* blockName;
    bool solid;
    bool platform;
    bool pictured;
    Covers covers;
    // What a stroke prints for a painted cell, before "x,y".
    const char* paintedLine;
    // Whether that line comes on every update the button is held over the
    // cell, changed or not, or only when the cell changes.
    bool saysEveryUpdate;
    // A kind that marks a place of the run rather than a block to build
    // with has a row of the controls of its own, saying this; the building
    // kinds share one row.
    const char* ownControl = nullptr;
    // A thing's own picture in the tileset, which it paints whatever the
    // brush's picture is; -1 for a kind that paints with the brush's.
    int ownTileX = -1;
    int ownTileY = -1;
    // The picture of our tileset it brings when its key chooses it (the
    // flag, the signpost), until the maker picks another; -1 for a kind
    // that paints the picture chosen last.
    int firstTileX = -1;
    int firstTileY = -1;
    Id id = {}; // its row, which the table gives it

    // Every kind, the ones keys choose first, in the order of their keys.
    static constexpr const auto& all();
    static constexpr const BrushKind& of(Id id);
    // The kind of this name; a name no row has is no constant.
    static constexpr Id named(std::string_view name);
    static std::optional<Id> forKey(sf::Keyboard::Key key);
    // The kind that paints a cell like this one, as picking it takes it:
    // a solid cell a block, a one-way one a platform, a picture with
    // neither flag a decoration, and a cell of neither the eraser.
    static Id pickedFrom(const LevelBlock& cell);

    // A key chooses it (the right button's kind has none).
    constexpr bool chosenByKey() const { return key != sf::Keyboard::Unknown; }
    // A kind to build with, which keys choose: a place of the run has a row of the controls of its own.
    constexpr bool buildsWith() const { return chosenByKey() && !ownControl; }
    constexpr bool bringsPicture() const { return firstTileX >= 0 && firstTileY >= 0; }
    bool erases() const { return !pictured; }
    // Whether it paints its own picture rather than the brush's.
    constexpr bool ownPicture() const { return ownTileX >= 0 && ownTileY >= 0; }
    // Whether it paints one of the level's things (CellNames::things).
    constexpr bool paintsThing() const { return CellNames::thingNamed(blockName).has_value(); }
    // Whether it paints over the cell at all.
    bool paintsOver(const LevelBlock& cell) const { return covered(covers, cell); }
    // Whether a paint that covers these cells may change `cell`: the one
    // place the rules are written. Inline: a stroke or a fill asks it of
    // every cell it paints.
    static bool covered(Covers covers, const LevelBlock& cell)
    {
        switch (covers) {
        case Covers::AllButPlatforms: return std::string_view(cell.name) != "Platform";
        case Covers::Anything: return true;
        case Covers::SolidOrPlatform: return cell.solid || cell.platform;
        }
        return false;
    }
};

namespace brushKinds {
// Rows numbered in their order: a row's id is its place, whatever is added before it.
template <std::size_t Count>
constexpr std::array<BrushKind, Count> numbered(const BrushKind (&rows)[Count])
{
    std::array<BrushKind, Count> table{};
    for (std::size_t row = 0; row < Count; ++row) {
        table[row] = rows[row];
        table[row].id = BrushKind::Id(row);
    }
    return table;
}

using Key = sf::Keyboard;
using Covers = BrushKind::Covers;

// The solid kind says "Platform added at: ", whatever its picture.
inline constexpr auto kindTable = numbered({
    {"block", Key::Num1, Key::Numpad1, "1", "Block", true, false, true, Covers::AllButPlatforms, "Platform added at: ",
        true},
    {"platform", Key::Num2, Key::Numpad2, "2", "Platform", false, true, true, Covers::AllButPlatforms,
        "One-way platform added at: ", true},
    {"decoration", Key::Num3, Key::Numpad3, "3", "Decoration", false, false, true, Covers::AllButPlatforms,
        "Decoration added at: ", true},
    {"eraser", Key::Num4, Key::Numpad4, "4", "Empty", false, false, false, Covers::Anything, "Erased at: ", false},
    // Places of the run: a run ends at a goal, and the player starts at the first start cell.
    {"goal", Key::Num5, Key::Numpad5, "5", CellNames::goal, false, false, true, Covers::AllButPlatforms,
        "Goal added at: ", false, "the brush: goal, a flag that ends the run (the flag's picture, or one picked for it)",
        -1, -1, 5, 2},
    {"start", Key::Num6, Key::Numpad6, "6", CellNames::start, false, false, true, Covers::AllButPlatforms,
        "Start added at: ", false,
        "the brush: start, where the player starts (the first one, row by row; the signpost's picture, or one picked for it)",
        -1, -1, 3, 4},
    // The things a run meets, each with its own picture; a spring stops the player as a block does.
    {"spikes", Key::Num7, Key::Numpad7, "7", CellNames::nameOf(CellNames::Thing::Spikes), false, false, true,
        Covers::AllButPlatforms, "Spikes added at: ", false,
        "the brush: spikes, which send the player back to the last checkpoint (or the start)", 4, 2},
    {"gem", Key::Num8, Key::Numpad8, "8", CellNames::nameOf(CellNames::Thing::Gem), false, false, true,
        Covers::AllButPlatforms, "Gem added at: ", false,
        "the brush: gem, taken by a touch; the finish line counts them", 0, 4},
    {"checkpoint", Key::Num9, Key::Numpad9, "9", CellNames::nameOf(CellNames::Thing::Checkpoint), false, false,
        true, Covers::AllButPlatforms, "Checkpoint added at: ", false,
        "the brush: checkpoint, where the player comes back once it has touched it", 4, 3},
    {"walker", Key::Num0, Key::Numpad0, "0", CellNames::nameOf(CellNames::Thing::Walker), false, false, true,
        Covers::AllButPlatforms, "Walker added at: ", false,
        "the brush: walker, an enemy that walks: land on it to defeat it, any other touch hurts", 5, 4},
    {"spring", Key::Hyphen, Key::Subtract, "-", CellNames::nameOf(CellNames::Thing::Spring), true, false, true,
        Covers::AllButPlatforms, "Spring added at: ", false,
        "the brush: spring, which throws the player that lands on it three jumps high", 3, 5},
    // The right button's: it takes away what stops the player and leaves pictures alone.
    {"clear", Key::Unknown, Key::Unknown, "", "Empty", false, false, false, Covers::SolidOrPlatform,
        "Block deleted at: ", false},
});
}

constexpr const auto& BrushKind::all()
{
    return brushKinds::kindTable;
}

constexpr const BrushKind& BrushKind::of(Id id)
{
    // The id is the row: a stroke asks for its kind several times a cell.
    return brushKinds::kindTable[id.index()];
}

constexpr BrushKind::Id BrushKind::named(std::string_view name)
{
    for (const BrushKind& kind : brushKinds::kindTable)
        if (std::string_view(kind.name) == name)
            return kind.id;
    throw std::invalid_argument("no brush kind of that name");
}

inline constexpr BrushKind::Id BrushKind::Id::Block = BrushKind::named("block");
inline constexpr BrushKind::Id BrushKind::Id::Platform = BrushKind::named("platform");
inline constexpr BrushKind::Id BrushKind::Id::Decoration = BrushKind::named("decoration");
inline constexpr BrushKind::Id BrushKind::Id::Eraser = BrushKind::named("eraser");
inline constexpr BrushKind::Id BrushKind::Id::Goal = BrushKind::named("goal");
inline constexpr BrushKind::Id BrushKind::Id::Start = BrushKind::named("start");
inline constexpr BrushKind::Id BrushKind::Id::Clear = BrushKind::named("clear");
