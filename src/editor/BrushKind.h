#pragma once

#include "level/LevelBlock.h"

#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The kinds of brush, in one table: what each paints, over which cells, the
// key that chooses it, what the palette and the status line call it and the
// line it prints. The keys, the palette's list, the status line, the tools
// and the editor fuzzer all read them from here, so a new kind is one row.
struct BrushKind {
    enum class Id { Block, Platform, Decoration, Eraser, Goal, Start, Clear };

    // Which cells a kind paints over.
    enum class Covers {
        AllButPlatforms, // never a cell named "Platform"
        Anything,        // every cell
        SolidOrPlatform, // only cells that stop the player
    };

    Id id;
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
    // cell, as the first editor's did, or only when the cell changes.
    bool saysEveryUpdate;
    // A kind that marks a place of the run rather than a block to build
    // with has a row of the controls of its own, saying this; the building
    // kinds share one row.
    const char* ownControl = nullptr;

    // Every kind, the ones keys choose first, in the order of their keys.
    static const std::vector<BrushKind>& all();
    static const BrushKind& of(Id id);
    static std::optional<Id> forKey(sf::Keyboard::Key key);
    // The kind that paints a cell like this one, as picking it takes it:
    // a solid cell a block, a one-way one a platform, a picture with
    // neither flag a decoration, and a cell of neither the eraser.
    static Id pickedFrom(const LevelBlock& cell);

    bool erases() const { return !pictured; }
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
