/*
 * Divides the window between the level, the docked palette and the overview. The dock takes its
 * width first, since the overview is then placed within the level rectangle that remains.
 */
#include "game/WindowLayout.h"

#include "game/Palette.h"
#include "game/WindowSize.h"

bool WindowLayout::docks(sf::Vector2u window, sf::Vector2u tileset)
{
    // The comparison is strict: with a dock 200 wide, a window of 840 does not dock and one of 841
    // does, leaving the level 641.
    return static_cast<int>(window.x) > WindowSize::width + Palette::dockedWidth(tileset);
}

WindowLayout WindowLayout::of(
    sf::Vector2u window, sf::Vector2u tileset, bool paletteOpen, bool overviewShown, sf::Vector2i levelCells)
{
    WindowLayout layout;
    const int width = static_cast<int>(window.x);
    const int height = static_cast<int>(window.y);
    layout.level = sf::IntRect(0, 0, width, height);
    if (paletteOpen && docks(window, tileset)) {
        const int dockWidth = Palette::dockedWidth(tileset);
        layout.dock = sf::IntRect(width - dockWidth, 0, dockWidth, height);
        layout.level.width = width - dockWidth;
    }
    if (overviewShown)
        layout.overview = Overview::in(layout.level, levelCells);
    return layout;
}

bool WindowLayout::showsLevel(sf::Vector2i pixel) const
{
    return level.contains(pixel) && !(overview && overview->contains(pixel));
}
