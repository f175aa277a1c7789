/*
 * Lays out the tileset and a text list, either over the window or docked beside the level, finds
 * the tile under a pixel, and draws the panel. The constructor and `docked` settle scale, origin
 * and tile count; hit tests and drawing share these values, so a click picks the tile that is seen
 * there. Whether `dock` is set decides where the list goes and how the panel is painted. List rows
 * are numbered from constants in the header, and `dockedListRows` must agree with the rows `draw`
 * uses, because `docked` reserves the list's height from it.
 */
#include "game/Palette.h"

#include "framework/PixelView.h"
#include "game/Controls.h"
#include "level/Level.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>

namespace {
const sf::Color panelColor(20, 16, 28, 200);
const sf::Color dockColor(20, 16, 28, 255);
const sf::Color textColor(255, 255, 255);
const sf::Color chosenColor(255, 210, 70);
constexpr float frameThickness = 2;
// The glyph's height and 4 font pixels of spacing, both scaled, so that the frame round a chosen
// line has room between rows.
constexpr int lineHeight = (BitmapText::glyphHeight + 4) * Palette::textScale;

sf::RectangleShape frame(sf::FloatRect area, sf::Color color)
{
    // Drawn just outside the area, so the framed picture stays whole.
    sf::RectangleShape shape({area.width, area.height});
    shape.setPosition(area.left, area.top);
    shape.setFillColor(sf::Color::Transparent);
    shape.setOutlineColor(color);
    shape.setOutlineThickness(frameThickness);
    return shape;
}
}

int Palette::dockedWidth(sf::Vector2u tilesetSize)
{
    // Dividing and multiplying again drops a partial tile at the right edge. Tiles 600 pixels
    // across are then held to 384, which makes the dock at least 384 + 2 * 16 = 416 wide; the
    // list's width takes over if it is larger.
    const int tiles = static_cast<int>(tilesetSize.x) / Level::tileSize * Level::tileSize;
    return std::max(std::min(tiles, dockedTilesWidth), sideColumns * BitmapText::glyphWidth * textScale) + 2 * margin;
}

Palette Palette::docked(const sf::IntRect& dock, sf::Vector2u tilesetSize)
{
    Palette palette;
    palette.dock = dock;
    palette.tileCount = sf::Vector2i(
        static_cast<int>(tilesetSize.x) / Level::tileSize, static_cast<int>(tilesetSize.y) / Level::tileSize);
    const float pixelsX = static_cast<float>(palette.tileCount.x * Level::tileSize);
    const float pixelsY = static_cast<float>(palette.tileCount.y * Level::tileSize);
    // The list goes below the tiles, above the status line.
    const float listHeight = static_cast<float>(dockedListRows() * lineHeight);
    const float roomX = static_cast<float>(dock.width - 2 * margin);
    const float roomY = static_cast<float>(dock.height - 2 * margin - statusRoom) - listHeight;
    if (pixelsX > 0 && pixelsY > 0) {
        // The tighter direction decides, and the scale only ever goes down from 1: tiles 1024 high
        // with room for 512 are drawn at 0.5. In a very low dock `roomY` can be negative, and the
        // lower limit of 0.25 then keeps the scale positive.
        const float fit = std::min(roomX / pixelsX, roomY / pixelsY);
        if (fit < 1)
            palette.tileScale = std::max(fit, 0.25f);
    }
    palette.tilesOrigin = sf::Vector2f(static_cast<float>(dock.left + margin), static_cast<float>(dock.top + margin));
    return palette;
}

Palette::Palette(sf::Vector2u windowSize, sf::Vector2u tilesetSize)
    : tileCount(static_cast<int>(tilesetSize.x) / Level::tileSize, static_cast<int>(tilesetSize.y) / Level::tileSize)
{
    const float sideWidth = static_cast<float>(sideColumns * BitmapText::glyphWidth * textScale + margin);
    // The sizes are unsigned, so they become floats before the subtraction; a small window then
    // gives negative room, which the check below catches, leaving the scale at 1.
    const float roomX = static_cast<float>(windowSize.x) - 2 * margin - sideWidth;
    const float roomY = static_cast<float>(windowSize.y) - margin - statusRoom;
    const float pixelsX = static_cast<float>(tileCount.x * Level::tileSize);
    const float pixelsY = static_cast<float>(tileCount.y * Level::tileSize);
    if (pixelsX > 0 && pixelsY > 0 && roomX > 0 && roomY > 0) {
        const float fit = std::min(roomX / pixelsX, roomY / pixelsY);
        // A fit of 2.7 becomes 2, while 0.6 stays as it is, since rounding that down would give 0.
        tileScale = fit >= 1 ? std::floor(fit) : fit;
    }
    tilesOrigin = sf::Vector2f(margin, margin);
}

std::optional<sf::Vector2i> Palette::tileAt(sf::Vector2i pixel) const
{
    const float tilePixels = static_cast<float>(Level::tileSize) * tileScale;
    // `floor` matters left of and above the tiles: with tiles drawn 32 wide from 16, pixel 10
    // gives -6 / 32, which floors to -1 and is refused. A plain cast would make it 0 and pick the
    // first column.
    const float x = std::floor((static_cast<float>(pixel.x) - tilesOrigin.x) / tilePixels);
    const float y = std::floor((static_cast<float>(pixel.y) - tilesOrigin.y) / tilePixels);
    if (x < 0 || y < 0 || x >= static_cast<float>(tileCount.x) || y >= static_cast<float>(tileCount.y))
        return std::nullopt;
    return sf::Vector2i(static_cast<int>(x), static_cast<int>(y));
}

sf::Vector2i Palette::nearestTile(sf::Vector2i pixel) const
{
    const float tilePixels = static_cast<float>(Level::tileSize) * tileScale;
    const auto axis = [&](int at, float origin, int count) {
        const int tile = static_cast<int>(std::floor((static_cast<float>(at) - origin) / tilePixels));
        // The inner `max` keeps the clamp's limits in order when the tileset has no whole tile;
        // the answer is then 0, so callers get an index even though there is no such tile.
        return std::clamp(tile, 0, std::max(count - 1, 0));
    };
    return sf::Vector2i(axis(pixel.x, tilesOrigin.x, tileCount.x), axis(pixel.y, tilesOrigin.y, tileCount.y));
}

bool Palette::covers(sf::Vector2i pixel) const
{
    if (dock)
        return dock->contains(pixel);
    return tileAt(pixel).has_value();
}

sf::FloatRect Palette::tileArea(int tileX, int tileY) const
{
    // Indices aren't checked, and `draw` relies on that: it asks for the row just past the last
    // one to find the bottom edge of the tiles.
    const float tilePixels = static_cast<float>(Level::tileSize) * tileScale;
    return sf::FloatRect(tilesOrigin.x + static_cast<float>(tileX) * tilePixels,
        tilesOrigin.y + static_cast<float>(tileY) * tilePixels, tilePixels, tilePixels);
}

int Palette::dockedListRows()
{
    int legend = 0;
    for (const Control& control : Control::all())
        legend += control.paletteLabel.empty() ? 0 : 1;
    // The 2 stands for the blank row after the legend and the row with the tile's name. If the
    // legend began at row 12 and had 5 lines, they would take rows 12 to 16, the name row 18, and
    // the count would be 19.
    return legendRow + legend + 2;
}

sf::Vector2f Palette::lineOrigin(int row) const
{
    if (dock) {
        // Uses the scaled height, so the list moves up with the tiles when `docked` shrinks them.
        const float top = tilesOrigin.y + static_cast<float>(tileCount.y * Level::tileSize) * tileScale + margin;
        return sf::Vector2f(tilesOrigin.x, top + static_cast<float>(row * lineHeight));
    }
    const float left = tilesOrigin.x + static_cast<float>(tileCount.x * Level::tileSize) * tileScale + margin;
    return sf::Vector2f(left, tilesOrigin.y + static_cast<float>(row * lineHeight));
}

std::string Palette::kindLine(Brush::Kind kind)
{
    const BrushKind& row = BrushKind::of(kind);
    // Key, one space, name: `ThingLines::lineLength` counts exactly this, so a change of format
    // here must be made there too, or things sharing a row will overlap or spread.
    return std::string(row.keyLabel) + " " + row.name;
}

std::string Palette::sizeLine(int width, int height)
{
    return "level " + std::to_string(width) + " x " + std::to_string(height);
}

void Palette::draw(sf::RenderTarget& target, const sf::Texture& tileset, const BitmapText& font, const Brush& brush,
    int levelWidth, int levelHeight, const std::vector<std::string>& switchedOn, const Marks& marks) const
{
    const sf::View previous = target.getView();
    target.setView(PixelView::of(target));

    std::vector<const Control*> legend;
    for (const Control& control : Control::all())
        if (!control.paletteLabel.empty())
            legend.push_back(&control);

    // One past the legend's last row: the bottom of the list for the undocked panel, and the blank
    // row before the tile's name when docked.
    const int lastRow = legendRow + static_cast<int>(legend.size());
    if (dock) {
        // Beside the level, nothing of it under the panel.
        sf::RectangleShape panel(sf::Vector2f(static_cast<float>(dock->width), static_cast<float>(dock->height)));
        panel.setPosition(static_cast<float>(dock->left), static_cast<float>(dock->top));
        panel.setFillColor(dockColor);
        target.draw(panel);
    } else {
        // A dark panel under the tiles and the list; the level shows around it.
        const sf::Vector2f end(lineOrigin(0).x + static_cast<float>(sideColumns * BitmapText::glyphWidth * textScale),
            std::max(tileArea(0, tileCount.y).top, lineOrigin(lastRow).y));
        // Half a margin, 8 pixels, is added on all four sides; the size grows by two borders
        // because the position moves back by one.
        const sf::Vector2f border(margin / 2, margin / 2);
        sf::RectangleShape panel(end - tilesOrigin + 2.f * border);
        panel.setPosition(tilesOrigin - border);
        panel.setFillColor(panelColor);
        target.draw(panel);
    }

    // Cut to whole tiles, so the picture ends where `tileAt` stops finding tiles.
    sf::Sprite tiles(tileset, sf::IntRect(0, 0, tileCount.x * Level::tileSize, tileCount.y * Level::tileSize));
    tiles.setPosition(tilesOrigin);
    tiles.setScale(tileScale, tileScale);
    target.draw(tiles);
    if (marks.chosenTiles) {
        const sf::FloatRect first = tileArea(marks.chosenTiles->left, marks.chosenTiles->top);
        // The last tile is included, hence the - 1: a choice from column 2, 3 wide, ends with
        // column 4, and the frame runs to that tile's far edge.
        const sf::FloatRect last = tileArea(marks.chosenTiles->left + marks.chosenTiles->width - 1,
            marks.chosenTiles->top + marks.chosenTiles->height - 1);
        target.draw(frame({first.left, first.top, last.left + last.width - first.left, last.top + last.height - first.top},
            chosenColor));
    } else {
        const sf::Vector2i picture = brush.picture();
        target.draw(frame(tileArea(picture.x, picture.y), chosenColor));
    }

    // A chosen line is drawn in the chosen colour with a frame round it;
    // `column` counts characters from the list's left edge.
    const auto line = [&](int row, const std::string& text, bool chosen, int column = 0) {
        const sf::Vector2f at
            = lineOrigin(row) + sf::Vector2f(static_cast<float>(column * BitmapText::glyphWidth * textScale), 0);
        font.draw(target, text, at, textScale, chosen ? chosenColor : textColor);
        if (!chosen)
            return;
        const sf::Vector2i size = BitmapText::size(text, textScale);
        // Leaves 2 pixels free on each side of the text, so width and height grow by 4; the
        // outline is added outside that.
        target.draw(frame({at.x - 2, at.y - 2, static_cast<float>(size.x) + 4, static_cast<float>(size.y) + 4},
            chosenColor));
    };
    // `row` advances for building kinds alone and `place` for the places alone. `placesRow` counts
    // every building kind, with or without a key, so their lines cannot run into the row of
    // places.
    int row = 0;
    int place = 0;
    for (const BrushKind& kind : BrushKind::all()) {
        if (!kind.chosenByKey())
            continue;
        // The places of the run share the row under the building kinds; the things follow, before the level's size.
        if (kind.buildsWith())
            line(row++, kindLine(kind.id), kind.id == brush.kind);
        else if (kind.paintsThing()) {
            // Looked up by the kind's index in the table, since `ThingLines::place` walks the same
            // table and wraps lines by their length.
            const ThingLines::Place at = ThingLines::place(kind.id.index());
            line(thingsRow + at.row, kindLine(kind.id), kind.id == brush.kind, at.column);
        }
        else
            line(placesRow, kindLine(kind.id), kind.id == brush.kind, placeColumns * place++);
    }
    line(sizeRow, sizeLine(levelWidth, levelHeight), false);
    // A line is marked when its control's `keys` text equals an entry of `switchedOn`; the label
    // shown plays no part in the match.
    for (std::size_t i = 0; i < legend.size(); ++i)
        line(legendRow + static_cast<int>(i), legend[i]->paletteLabel,
            std::find(switchedOn.begin(), switchedOn.end(), legend[i]->keys) != switchedOn.end());
    // Only the docked height reserves this row, and `lastRow` itself is left blank above it.
    if (dock && !marks.tileName.empty())
        line(lastRow + 1, marks.tileName, false);
    // The caller's view is put back, so whatever is drawn next is not left in window pixels.
    target.setView(previous);
}
