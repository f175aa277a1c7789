/*
 * Builds the status line from the fields and draws it on a strip along the window's bottom edge.
 * text decides whether there is a strip at all: when it is empty, height is 0 and draw does
 * nothing. height and draw both use scaleFor on that same text, so the room a caller sets aside
 * matches what is drawn.
 */
#include "game/StatusLine.h"

#include "framework/PixelView.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <cmath>
#include <string_view>

namespace {
constexpr int margin = 4; // around the text, in font pixels
const sf::Color stripColor(20, 16, 28, 200);
const sf::Color textColor(255, 255, 255);
}

std::string StatusLine::text() const
{
    // Built straight into the line: it is asked for every frame.
    std::string line;
    // The separator goes in before a part, and only when something stands there already, so the
    // line never starts or ends with one.
    const auto add = [&line](std::string_view part) {
        if (!line.empty())
            line += "  |  ";
        line += part;
    };
    if (paletteOpen)
        add("palette");
    if (stepMode)
        add("step mode");
    if (!brush.isDefault())
        add("brush: " + brush.description());
    if (!tool.empty())
        add("tool: " + tool);
    if (cell)
        add("cell " + std::to_string(cell->x) + "," + std::to_string(cell->y));
    // An exact comparison: only a zoom of precisely 1 goes unsaid.
    if (zoom != 1)
        add("zoom " + zoomText(zoom));
    if (muted)
        add("muted");
    if (ghostHidden)
        add("ghost hidden");
    if (!note.empty())
        add(note);
    return line;
}

std::string StatusLine::zoomText(float zoom)
{
    // Written as a negation so that NaN, which fails every comparison, ends up here too. Zero and
    // infinity must also be stopped before the division and the rounding below.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return "?";
    if (zoom >= 1)
        return std::to_string(static_cast<long>(std::lround(zoom)));
    // Below 1 the inverse is rounded: 0.25 gives 4, shown as "1/4".
    return "1/" + std::to_string(static_cast<long>(std::lround(1 / zoom)));
}

std::string StatusLine::toolText(EditorTools::LeftTool tool, sf::Vector2i stampSize)
{
    switch (tool) {
    case EditorTools::LeftTool::Fill: return "fill";
    case EditorTools::LeftTool::Select: return "select";
    case EditorTools::LeftTool::Stamp: return "stamp " + std::to_string(stampSize.x) + " x " + std::to_string(stampSize.y);
    // The brush gives "", which text leaves out when it is stored in tool.
    case EditorTools::LeftTool::Brush: break;
    }
    return "";
}

int StatusLine::scaleFor(const std::string& text, int windowWidth)
{
    const int wide = 2;
    // Scale 2 needs 16 pixels of margin besides the text, so a window 800 wide takes a text of up
    // to 784. Scale 1 is the fallback and is not tested, so a very long line can still run past
    // the edge.
    return BitmapText::size(text, wide).x + 2 * margin * wide <= windowWidth ? wide : 1;
}

int StatusLine::height(int windowWidth) const
{
    const std::string line = text();
    return line.empty() ? 0 : (BitmapText::glyphHeight + 2 * margin) * scaleFor(line, windowWidth);
}

void StatusLine::draw(sf::RenderTarget& target, const BitmapText& font) const
{
    const std::string line = text();
    if (line.empty())
        return;
    // The size in pixels, not that of the current view, which may be zoomed or scrolled.
    const sf::Vector2f windowSize(target.getSize());
    const int scale = scaleFor(line, static_cast<int>(windowSize.x));
    const float stripHeight = static_cast<float>(height(static_cast<int>(windowSize.x)));

    const sf::View previous = target.getView();
    target.setView(PixelView::of(target));
    sf::RectangleShape strip({windowSize.x, stripHeight});
    strip.setPosition(0, windowSize.y - stripHeight);
    strip.setFillColor(stripColor);
    target.draw(strip);
    const float inset = static_cast<float>(margin * scale);
    font.draw(target, line, {inset, windowSize.y - stripHeight + inset}, scale, textColor);
    target.setView(previous);
}
