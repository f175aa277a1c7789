#pragma once

#include "editor/ToolPreview.h"
#include "game/Camera.h"
#include "level/CellRect.h"
#include "level/Level.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <optional>

// The editor's marks over the level, in window pixels through the camera:
// the grid of cells, the outline of the cells the left button would change
// (one cell, a rectangle, the region a fill reaches, the cells a stamp or a
// move puts down, drawn translucent from the tileset), and the frame of the
// selection.
class EditorOverlay {
public:
    static const sf::Color gridColor;
    static const sf::Color outlineColor;
    static const sf::Color selectionColor;
    // What the cells a stamp would put down are drawn with: their pictures, half seen.
    static const sf::Color stampTint;

    // The cells whose tiles the window shows, grown by `around` cells on every side.
    static CellRect visibleCells(const Camera& camera, const Level& level, int around);

    void draw(sf::RenderTarget& target, const Camera& camera, const Level& level, bool grid,
        const ToolPreview& preview);
    // The same with the selection's frame, and the cells of a stamp's or a
    // move's preview pictured from `tileset`.
    void draw(sf::RenderTarget& target, const Camera& camera, const Level& level, bool grid,
        const ToolPreview& preview, const std::optional<CellRect>& selection, const sf::Texture& tileset);

private:
    // The grid and the outline, in the view the target has now.
    void drawMarks(sf::RenderTarget& target, const Camera& camera, const Level& level, bool grid,
        const ToolPreview& preview);
    void addSelectionFrame(const Camera& camera, const CellRect& selection);
    void addClipCells(const Camera& camera, const ClipPreview& clip, const CellRect& visible);
    void addGrid(const Camera& camera, const Level& level);
    void addOutline(const Camera& camera, const ToolPreview& preview);
    void addBar(float left, float top, float width, float height, sf::Color color);

    sf::VertexArray quads{sf::Triangles}; // kept, to reuse its memory
    sf::VertexArray tiles{sf::Triangles}; // the stamp's pictures, drawn before the outlines
};
