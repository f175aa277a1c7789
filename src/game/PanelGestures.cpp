/*
 * Sorts out which mouse events belong to the palette or the overview and carries those out. press
 * starts a gesture, either a drag over tiles or a move of the view; MouseMoved carries it on, and
 * the left button's release or the window regaining focus ends it. A true from handleEvent claims
 * the event for the panels. pressedOnAPanel outlasts the press, so the release that belongs to it
 * is claimed as well. The layouts come in with each event, so a panel may be gone by the next one
 * while its gesture is still held.
 */
#include "game/PanelGestures.h"

#include <algorithm>

namespace {
// Both corners count as covered, hence the + 1: a drag from (5,2) back to (3,2) gives left 3, top
// 2, width 3, height 1.
sf::IntRect spanning(sf::Vector2i a, sf::Vector2i b)
{
    const sf::Vector2i low(std::min(a.x, b.x), std::min(a.y, b.y));
    const sf::Vector2i high(std::max(a.x, b.x), std::max(a.y, b.y));
    return sf::IntRect(low.x, low.y, high.x - low.x + 1, high.y - low.y + 1);
}
}

bool PanelGestures::handleEvent(const sf::Event& event, const std::optional<Palette>& palette,
    const std::optional<Overview>& overview, EditorSession& editor, Camera& camera)
{
    switch (event.type) {
    case sf::Event::MouseButtonPressed:
        return press({event.mouseButton.x, event.mouseButton.y}, event.mouseButton.button, palette, overview, editor,
            camera);
    case sf::Event::MouseMoved: {
        const sf::Vector2i at(event.mouseMove.x, event.mouseMove.y);
        // If the palette is no longer shown in the middle of a drag, the drag keeps its last tile,
        // and the move is still claimed.
        if (tileDrag && palette)
            tileDrag->to = palette->nearestTile(at);
        else if (movingView && overview)
            camera.centreOn(overview->worldPoint(at));
        return tileDrag || movingView;
    }
    case sf::Event::MouseButtonReleased: {
        if (event.mouseButton.button == sf::Mouse::Left && tileDrag) {
            const sf::IntRect tiles = spanning(tileDrag->from, tileDrag->to);
            tileDrag.reset();
            // A drag that stayed on one tile has nothing left to do, since press chose that
            // picture already.
            if (tiles.width > 1 || tiles.height > 1) {
                editor.chooseTiles(tiles);
                picked = tiles;
                // Taken after chooseTiles, so that it is the new stamp's address. It is only
                // compared in stampTiles, never read through.
                pickedStamp = editor.stamp().get();
            }
        }
        if (event.mouseButton.button == sf::Mouse::Left)
            movingView = false;
        // Read before the flag is cleared, so the release that ends the gesture still counts as
        // the panel's.
        const bool taken = pressedOnAPanel;
        // Letting go of the right button during a left drag must not end the claim: the left
        // release is still to come.
        if (!tileDrag && !movingView)
            pressedOnAPanel = false;
        return taken;
    }
    case sf::Event::MouseWheelScrolled: {
        const sf::Vector2i at(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        // An undocked palette leaves the wheel alone, even over its tiles.
        return (palette && palette->isDocked() && palette->covers(at)) || (overview && overview->contains(at));
    }
    case sf::Event::GainedFocus:
        // Whatever was held went on in another window.
        tileDrag.reset();
        movingView = false;
        pressedOnAPanel = false;
        return false;
    default:
        return false;
    }
}

bool PanelGestures::press(sf::Vector2i at, sf::Mouse::Button button, const std::optional<Palette>& palette,
    const std::optional<Overview>& overview, EditorSession& editor, Camera& camera)
{
    const std::optional<sf::Vector2i> tile = palette ? palette->tileAt(at) : std::nullopt;
    // Tested before docking matters, so a left press picks a tile from a docked and an undocked
    // palette alike.
    if (button == sf::Mouse::Left && tile) {
        editor.choosePicture(*tile);
        tileDrag = TileDrag{*tile, *tile};
        pressedOnAPanel = true;
        return true;
    }
    if (palette && palette->isDocked() && palette->covers(at)) {
        pressedOnAPanel = true;
        return true;
    }
    // Over the level the palette's other clicks are what they always were; the overview is under it.
    if (palette && !palette->isDocked())
        return false;
    if (overview && overview->contains(at)) {
        pressedOnAPanel = true;
        if (button == sf::Mouse::Left) {
            // The view jumps at the press, so a click without a drag is enough.
            camera.centreOn(overview->worldPoint(at));
            movingView = true;
        }
        return true;
    }
    return false;
}

std::optional<sf::IntRect> PanelGestures::draggedTiles() const
{
    if (!tileDrag)
        return std::nullopt;
    return spanning(tileDrag->from, tileDrag->to);
}

std::optional<sf::IntRect> PanelGestures::stampTiles(const EditorSession& editor) const
{
    // The drag's tiles stand only while the stamp tool is on and holds the very stamp that drag
    // made; another stamp has another address.
    if (!picked || editor.leftTool() != EditorTools::LeftTool::Stamp || editor.stamp().get() != pickedStamp)
        return std::nullopt;
    return picked;
}
