#pragma once

#include "game/BitmapText.h"
#include "editor/Brush.h"
#include "editor/BrushKind.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>
#include <vector>

// How many kinds the palette lists one a line before the places of the run, from the kinds' table.
constexpr int buildingKinds()
{
    int count = 0;
    for (const BrushKind& kind : BrushKind::all())
        count += kind.buildsWith() ? 1 : 0;
    return count;
}

// Where the things' lines go on the rows after the places of the run:
// side by side, a space between, as many as fit the list's width on a row.
struct ThingLines {
    static constexpr int columns = 17; // the list's width, in characters
    // The row (from the first of the things) and the column of each thing a key chooses, in the table's order.
    struct Place {
        int row;
        int column;
    };
    static constexpr int length(const char* text)
    {
        int count = 0;
        while (text[count] != '\0')
            ++count;
        return count;
    }
    // A kind's line is its key, a space and its name.
    static constexpr int lineLength(const BrushKind& kind) { return length(kind.keyLabel) + 1 + length(kind.name); }
    static constexpr Place place(std::size_t tableRow)
    {
        Place at{0, 0};
        int column = 0;
        for (const BrushKind& kind : BrushKind::all()) {
            if (!kind.chosenByKey() || !kind.paintsThing())
                continue;
            if (column > 0 && column + lineLength(kind) > columns) {
                ++at.row;
                column = 0;
            }
            at.column = column;
            if (kind.id.index() == tableRow)
                return at;
            column += lineLength(kind) + 1;
        }
        return at;
    }
    static constexpr int rows()
    {
        int count = 0;
        for (const BrushKind& kind : BrushKind::all())
            if (kind.chosenByKey() && kind.paintsThing())
                count = place(kind.id.index()).row + 1;
        return count;
    }
};

// Where the palette puts the tileset in the window, and which tile a click
// picks. Over the window (as Tab opens it in a window of 640 x 480) the
// tileset is shown whole, scaled to fit the window's left part (by a whole
// factor when it fits at 1 or more, so its pixels stay square and sharp),
// and the kinds of brush and the level's size are listed beside it. Docked
// beside the level, the tileset is shown at its own size (smaller only when
// it is wider than the dock's room) with the list and the name of the tile
// under the cursor below it, the tiles shrunk (to a quarter at the most)
// where the window is too low for all of it.
class Palette {
public:
    static constexpr int margin = 16;       // window pixels around the panel's parts
    static constexpr int textScale = 2;     // the font's scale for the panel's lines
    static constexpr int sideColumns = ThingLines::columns; // characters the list beside the tileset holds ("level 4096 x 4096")
    static constexpr int statusRoom = 40;   // left free at the bottom for the status line
    static constexpr int dockedTilesWidth = 384; // the most a docked tileset is shown across

    Palette(sf::Vector2u windowSize, sf::Vector2u tilesetSize);
    // Docked in `dock`, a part of the window beside the level.
    static Palette docked(const sf::IntRect& dock, sf::Vector2u tilesetSize);
    // The width of the docked palette for a tileset: its tiles or its list, and the margins.
    static int dockedWidth(sf::Vector2u tilesetSize);
    bool isDocked() const { return dock.has_value(); }

    // Window pixels per tileset pixel.
    float scale() const { return tileScale; }
    // The window pixel where the tileset's top-left corner is drawn.
    sf::Vector2f origin() const { return tilesOrigin; }
    // Whole tiles across and down the tileset; a partial tile at an edge is left out.
    sf::Vector2i tiles() const { return tileCount; }

    // The tile under a window pixel, or nothing outside the tiles.
    std::optional<sf::Vector2i> tileAt(sf::Vector2i pixel) const;
    // The nearest tile to a window pixel, inside the tiles or not: where a drag over them has got to.
    sf::Vector2i nearestTile(sf::Vector2i pixel) const;
    // Whether a window pixel lies on the panel, the tiles, the list or the room around them.
    bool covers(sf::Vector2i pixel) const;
    // The window rectangle that shows tile (x, y).
    sf::FloatRect tileArea(int tileX, int tileY) const;
    // Where line `row` of the list beside the tileset starts: the kinds to
    // build with one a line, the places of the run side by side on the next,
    // the things side by side on the rows after (ThingLines), the level's
    // size, and after a blank line the legend of the tools.
    sf::Vector2f lineOrigin(int row) const;
    static constexpr int placesRow = buildingKinds();
    static constexpr int placeColumns = 8; // characters a place's line takes on its row
    static constexpr int thingsRow = placesRow + 1;
    static constexpr int sizeRow = thingsRow + ThingLines::rows();
    static constexpr int legendRow = sizeRow + 2;

    static std::string kindLine(Brush::Kind kind);
    static std::string sizeLine(int width, int height);

    // What the panel shows beside the tiles and the brush: the tiles a stamp
    // picked from them (framed instead of the brush's picture), and the line
    // that names the tile under the cursor (docked only).
    struct Marks {
        std::optional<sf::IntRect> chosenTiles;
        std::string tileName;
    };

    // The panel over whatever is drawn already, in a view of the target's
    // pixels; the legend's lines for the keys in `switchedOn` are marked as chosen.
    void draw(sf::RenderTarget& target, const sf::Texture& tileset, const BitmapText& font, const Brush& brush,
        int levelWidth, int levelHeight, const std::vector<std::string>& switchedOn = {}, const Marks& marks = {}) const;

    // The lines of the docked list below the tiles: the rows above, the
    // legend's, and the tile's name after a blank one.
    static int dockedListRows();

private:
    Palette() = default;

    float tileScale = 1;
    sf::Vector2f tilesOrigin;
    sf::Vector2i tileCount;
    std::optional<sf::IntRect> dock;
};
