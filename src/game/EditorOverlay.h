#pragma once

#include "editor/ToolPreview.h"
#include "game/Camera.h"
#include "level/CellRect.h"
#include "level/Level.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// The editor's marks over the level, in window pixels through the camera:
// the grid of cells, and the outline of the cells the left button would
// change (one cell, a rectangle, the region a fill reaches).
class EditorOverlay {
public:
    static const sf::Color gridColor;
    static const sf::Color outlineColor;

    // The cells whose tiles the window shows, grown by `around` cells on every side.
    static CellRect visibleCells(const Camera& camera, const Level& level, int around);

    void draw(sf::RenderTarget& target, const Camera& camera, const Level& level, bool grid,
        const ToolPreview& preview);

private:
    void addGrid(const Camera& camera, const Level& level);
    void addOutline(const Camera& camera, const ToolPreview& preview);
    void addBar(float left, float top, float width, float height, sf::Color color);

    sf::VertexArray quads{sf::Triangles}; // kept, to reuse its memory
};
