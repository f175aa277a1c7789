/*
 * Draws the editor's marks over the level as coloured triangles in window pixels. Both draw
 * overloads swap the target's view for a pixel view and put the old one back at the end. Cell
 * positions come from edgeX and edgeY, so grid, outline, stamp and selection share the same edges.
 * The add methods only append vertices to `quads` or `tiles`; their callers clear the array before
 * and draw it after. The paint order is stamp pictures, grid, outline, then the selection's frame.
 */
#include "game/EditorOverlay.h"

#include "framework/PixelView.h"

#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>

const sf::Color EditorOverlay::gridColor(0, 0, 0, 64);
const sf::Color EditorOverlay::outlineColor(255, 210, 70);
const sf::Color EditorOverlay::selectionColor(80, 230, 255);
// A vertex colour multiplies the texture, so white keeps the pictures' own colours and the alpha
// of 128 makes them half transparent.
const sf::Color EditorOverlay::stampTint(255, 255, 255, 128);

namespace {
// Where the edge between cells lands on the window: the zoomed world's
// pixel less the camera's scroll, both whole, so lines stay sharp.
float edgeX(const Camera& camera, int cell)
{
    // Worked out in double, so the scroll is taken off before the result is rounded to float. With
    // cells 64 pixels wide on the window and a scroll of 100, cell 3 starts at 192 - 100 = 92.
    return static_cast<float>(static_cast<double>(cell) * Level::tileSize * camera.zoom() - camera.scroll().x);
}

float edgeY(const Camera& camera, int cell)
{
    return static_cast<float>(static_cast<double>(cell) * Level::tileSize * camera.zoom() - camera.scroll().y);
}

// The way back from edgeX and edgeY: with 64-pixel cells and a scroll of 100, pixel 92 is in cell
// 3 and pixel 91 in cell 2. It takes floor and not a plain cast, as a scroll of -10 puts pixel 0
// in cell -1, which a cast would turn into 0.
int cellAt(double windowPixel, int scroll, float zoom)
{
    return static_cast<int>(std::floor((windowPixel + scroll) / (Level::tileSize * static_cast<double>(zoom))));
}
}

CellRect EditorOverlay::visibleCells(const Camera& camera, const Level& level, int around)
{
    const sf::Vector2i window = camera.windowPixels();
    const int firstX = cellAt(0, camera.scroll().x, camera.zoom()) - around;
    const int firstY = cellAt(0, camera.scroll().y, camera.zoom()) - around;
    // The last pixel shown is window.x - 1. In a window 640 wide with 64-pixel cells and no
    // scroll, pixel 639 gives cell 9, while 640 would add cell 10, which is out of sight.
    const int lastX = cellAt(window.x - 1, camera.scroll().x, camera.zoom()) + around;
    const int lastY = cellAt(window.y - 1, camera.scroll().y, camera.zoom()) + around;
    return CellRect::spanning({firstX, firstY}, {lastX, lastY}).clippedTo(level.width, level.height);
}

// Without a tileset there are no pictures to draw, so a clip preview gets its outline alone.
void EditorOverlay::draw(
    sf::RenderTarget& target, const Camera& camera, const Level& level, bool grid, const ToolPreview& preview)
{
    const sf::View previous = target.getView();
    target.setView(PixelView::of(target));
    drawMarks(target, camera, level, grid, preview);
    target.setView(previous);
}

void EditorOverlay::draw(sf::RenderTarget& target, const Camera& camera, const Level& level, bool grid,
    const ToolPreview& preview, const std::optional<CellRect>& selection, const sf::Texture& tileset)
{
    // Everything here is in window pixels: one view for all of it.
    const sf::View previous = target.getView();
    target.setView(PixelView::of(target));
    // The array outlives the frame; without the clear, the last stamp's cells would be drawn
    // again.
    tiles.clear();
    if (const auto* clip = std::get_if<ClipPreview>(&preview.shape))
        addClipCells(camera, *clip, visibleCells(camera, level, 0));
    if (tiles.getVertexCount() > 0)
        target.draw(tiles, sf::RenderStates(&tileset));
    drawMarks(target, camera, level, grid, preview);
    if (selection && !selection->empty()) {
        // The grid and outline are already on the target by now, so their array is free for the
        // frame.
        quads.clear();
        addSelectionFrame(camera, *selection);
        target.draw(quads);
    }
    target.setView(previous);
}

void EditorOverlay::drawMarks(
    sf::RenderTarget& target, const Camera& camera, const Level& level, bool grid, const ToolPreview& preview)
{
    // Triangles in one array are painted in the order they were added, so the outline goes in
    // after the grid to lie on top of it.
    quads.clear();
    if (grid)
        addGrid(camera, level);
    addOutline(camera, preview);
    if (quads.getVertexCount() > 0)
        target.draw(quads);
}

void EditorOverlay::addSelectionFrame(const Camera& camera, const CellRect& selection)
{
    // Outside the cells' edges, as a frame round them, so the outline of
    // what a click changes inside shows too.
    const float thickness = 2;
    // The frame grows outwards: cells from pixel 100 to 164 get bars at 98 to 100 and 164 to 166.
    const float x0 = edgeX(camera, selection.origin.x) - thickness;
    const float x1 = edgeX(camera, selection.end().x) + thickness;
    const float y0 = edgeY(camera, selection.origin.y) - thickness;
    const float y1 = edgeY(camera, selection.end().y) + thickness;
    // The bars overlap at the corners, which doesn't show because the colour is opaque.
    addBar(x0, y0, x1 - x0, thickness, selectionColor);
    addBar(x0, y1 - thickness, x1 - x0, thickness, selectionColor);
    addBar(x0, y0, thickness, y1 - y0, selectionColor);
    addBar(x1 - thickness, y0, thickness, y1 - y0, selectionColor);
}

void EditorOverlay::addClipCells(const Camera& camera, const ClipPreview& clip, const CellRect& visible)
{
    // Only the cells the window shows: a stamp may be as large as a level.
    const CellRect area = clip.area();
    // The overlap of the stamp and the window, with `end` just past the last cell. Where they
    // don't meet, `end` is not beyond `first` and the loops do nothing.
    const sf::Vector2i first(std::max(area.origin.x, visible.origin.x), std::max(area.origin.y, visible.origin.y));
    const sf::Vector2i end(std::min(area.end().x, visible.end().x), std::min(area.end().y, visible.end().y));
    const float size = static_cast<float>(Level::tileSize);
    for (int y = first.y; y < end.y; ++y) {
        for (int x = first.x; x < end.x; ++x) {
            // The clip counts from its own corner: for a stamp placed at column 10, level column
            // 12 reads clip column 2.
            const LevelBlock& cell = clip.clip->at(x - area.origin.x, y - area.origin.y);
            // Like the level's own cells: picture (0, 0) is none.
            if (CellClip::leavesWhatIsBelow(cell) || (cell.tileX == 0 && cell.tileY == 0))
                continue;
            const float left = edgeX(camera, x);
            const float top = edgeY(camera, y);
            // Taken from the next cell's edge rather than as left plus a width, so neighbours
            // share the same edge and leave no gap at any zoom.
            const float right = edgeX(camera, x + 1);
            const float bottom = edgeY(camera, y + 1);
            // SFML takes texture coordinates in pixels, so the tile's column and row are
            // multiplied by the tile size, whatever the zoom.
            const float u = static_cast<float>(cell.tileX) * size;
            const float v = static_cast<float>(cell.tileY) * size;
            const sf::Vertex corners[] = {{{left, top}, stampTint, {u, v}}, {{right, top}, stampTint, {u + size, v}},
                {{left, bottom}, stampTint, {u, v + size}}, {{right, bottom}, stampTint, {u + size, v + size}}};
            for (const int corner : {0, 1, 2, 2, 1, 3})
                tiles.append(corners[corner]);
        }
    }
}

void EditorOverlay::addGrid(const Camera& camera, const Level& level)
{
    const CellRect cells = visibleCells(camera, level, 0);
    if (cells.empty())
        return;
    // The lines run only as far as the visible cells, so the grid stops at the level's border.
    const float top = edgeY(camera, cells.origin.y);
    const float bottom = edgeY(camera, cells.end().y);
    const float left = edgeX(camera, cells.origin.x);
    const float right = edgeX(camera, cells.end().x);
    // Every line between two cells, and the level's own edges where they show.
    for (int x = cells.origin.x; x <= cells.end().x; ++x)
        addBar(edgeX(camera, x), top, 1, bottom - top, gridColor);
    for (int y = cells.origin.y; y <= cells.end().y; ++y)
        addBar(left, edgeY(camera, y), right - left, 1, gridColor);
}

// Picks the outline by the kind of shape the preview holds; a preview with none of the three adds
// nothing.
void EditorOverlay::addOutline(const Camera& camera, const ToolPreview& preview)
{
    // Inside the cells' edges, so it covers none of the cells around.
    const float thickness = camera.zoom() < 1 ? 1.f : 2.f;
    // The sides of the block of cells from `first` to before `end` that `open` asks for.
    const auto frame = [&](sf::Vector2i first, sf::Vector2i end, bool left, bool right, bool up, bool down) {
        const float x0 = edgeX(camera, first.x);
        // `end` is the cell after the last one, so its left edge is the block's right side. For
        // edges at 100 and 164 and a thickness of 2, the right bar covers 162 to 164.
        const float x1 = edgeX(camera, end.x);
        const float y0 = edgeY(camera, first.y);
        const float y1 = edgeY(camera, end.y);
        if (left)
            addBar(x0, y0, thickness, y1 - y0, outlineColor);
        if (right)
            addBar(x1 - thickness, y0, thickness, y1 - y0, outlineColor);
        if (up)
            addBar(x0, y0, x1 - x0, thickness, outlineColor);
        if (down)
            addBar(x0, y1 - thickness, x1 - x0, thickness, outlineColor);
    };
    if (const auto* rect = std::get_if<CellRect>(&preview.shape)) {
        frame(rect->origin, rect->end(), true, true, true, true);
        return;
    }
    if (const auto* clip = std::get_if<ClipPreview>(&preview.shape)) {
        const CellRect area = clip->area();
        frame(area.origin, area.end(), true, true, true, true);
        return;
    }
    if (const auto* region = std::get_if<CellRegion>(&preview.shape)) {
        // Each cell's sides that face a cell outside the region.
        region->forEach([&](sf::Vector2i cell) {
            // Two cells side by side leave out the side they share and draw the other six, which
            // together make one outline.
            frame(cell, cell + sf::Vector2i(1, 1), !region->contains(cell + sf::Vector2i(-1, 0)),
                !region->contains(cell + sf::Vector2i(1, 0)), !region->contains(cell + sf::Vector2i(0, -1)),
                !region->contains(cell + sf::Vector2i(0, 1)));
        });
    }
}

void EditorOverlay::addBar(float left, float top, float width, float height, sf::Color color)
{
    const sf::Vector2f corners[] = {{left, top}, {left + width, top}, {left, top + height},
        {left + width, top + height}};
    // Two triangles, 0-1-2 and 2-1-3, that share the diagonal from top right to bottom left.
    for (const int corner : {0, 1, 2, 2, 1, 3})
        quads.append(sf::Vertex(corners[corner], color));
}
