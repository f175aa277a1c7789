#pragma once

#include "editor/EditorSession.h"
#include "game/Camera.h"
#include "game/Overview.h"
#include "game/Palette.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>

#include <optional>

// The mouse on the panels beside and over the level. A press on the
// palette's tiles picks the tile under it, as it always did, and a drag from
// there over several tiles picks them all as a stamp at the release; a press
// on the overview moves the view there, and a drag keeps moving it. A
// gesture that starts on a panel is the panel's to its release: none of it
// is a press for the editor to paint with or a drag of the view.
class PanelGestures {
public:
    // An event of the window; true when it is a panel's. `palette` is the
    // open palette's layout, `overview` the overview's, each none when not shown.
    bool handleEvent(const sf::Event& event, const std::optional<Palette>& palette,
        const std::optional<Overview>& overview, EditorSession& editor, Camera& camera);

    // The tiles a drag over the palette covers, while it goes on.
    std::optional<sf::IntRect> draggedTiles() const;
    // The palette's tiles the stamp was picked from, while the stamp is the one picked.
    std::optional<sf::IntRect> stampTiles(const EditorSession& editor) const;

private:
    bool press(sf::Vector2i at, sf::Mouse::Button button, const std::optional<Palette>& palette,
        const std::optional<Overview>& overview, EditorSession& editor, Camera& camera);

    struct TileDrag {
        sf::Vector2i from;
        sf::Vector2i to;
    };
    std::optional<TileDrag> tileDrag;
    std::optional<sf::IntRect> picked; // the tiles of the stamp picked last
    const void* pickedStamp = nullptr; // that stamp's cells, to tell it from a later one
    bool movingView = false;
    bool pressedOnAPanel = false; // a press of any button, until every button it is released
};
