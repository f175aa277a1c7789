#pragma once

#include "editor/Brush.h"
#include "editor/EditorTools.h"
#include "game/BitmapText.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>

// The line of text at the bottom of the window that says what differs from
// the defaults: the palette, the brush, the left button's tool and the cell
// it is over, step mode, the zoom, the sound and the ghost. At the defaults it says nothing and
// draws nothing, so the window shows the game alone.
struct StatusLine {
    // "" at the defaults; otherwise the differences, in a fixed order, joined by "  |  ".
    std::string text() const;
    // "1/2" for a zoom of 0.5, "2" for 2: on-screen pixels per world pixel.
    static std::string zoomText(float zoom);
    // The largest of the font's scales 2 and 1 at which the line fits the width.
    static int scaleFor(const std::string& text, int windowWidth);
    // The left button's tool as the line names it: "fill", "select",
    // "stamp 4 x 2"; "" for the brush, the default.
    static std::string toolText(EditorTools::LeftTool tool, sf::Vector2i stampSize);

    // How tall its strip is in a window this wide; 0 at the defaults.
    int height(int windowWidth) const;

    // A dark strip along the bottom of the target's default view with the
    // text on it; nothing at the defaults.
    void draw(sf::RenderTarget& target, const BitmapText& font) const;

    bool paletteOpen = false;
    Brush brush;
    bool stepMode = false;
    float zoom = 1;
    std::string tool = ""; // the left button's tool, as toolText names it
    std::string note = ""; // a word for the first seconds of a run, last
    bool muted = false;
    bool ghostHidden = false; // the best run's ghost is not drawn
    // The level cell under the cursor, while the grid or a tool other than
    // the brush is on; said after the tool.
    std::optional<sf::Vector2i> cell = std::nullopt;
};
