#pragma once

#include "game/Camera.h"
#include "game/PictureArea.h"
#include "game/ShrunkTileset.h"
#include "game/TileSnapshot.h"
#include "level/Level.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <functional>
#include <memory>

// The level's tiles at a zoom below 1, kept as a picture somewhat larger than
// the window. A zoomed-out view shows up to 16 times the tiles of zoom 1;
// copying the part of the picture the view shows costs one screenful of
// pixels instead, and the picture is drawn again only when the view leaves
// it, the zoom changes, or a cell it shows gets another picture. It is drawn
// from the tileset shrunk to the zoom, texel for pixel, and the camera keeps
// the zoomed world on whole window pixels: the copy is exact wherever it lands.
class LevelPicture {
public:
    // Draws the level's tiles into the target, through its view, as pictures
    // of `tileSize` pixels from `tileset` at scale 1.
    using DrawTiles = std::function<void(sf::RenderTarget&, const sf::Texture& tileset, int tileSize)>;

    // Window pixels the picture reaches beyond each edge of the window: a
    // player running at full speed at zoom 1/4 crosses them in about two
    // seconds, and the picture, 2.5 times the window's area, is drawn in a
    // few milliseconds.
    static constexpr int margin = 160;
    // Below this zoom a tile is a few pixels or less, and the level is the overview's picture.
    static constexpr float smallestZoom = 0.25f;

    // Copies the tiles the camera shows into `window`, on a background of
    // `sky` (and `outside` beyond the level), drawing the picture first if it
    // is out of date (or `thingsRevision`, the count of the run's changes to
    // how its things' cells look, has changed since it was drawn). False, with
    // nothing drawn, at zoom 1 and above (there the tiles are few, and are
    // drawn one by one), below the smallest zoom, or when no off-screen picture can be made:
    // the caller then draws the tiles itself.
    bool draw(sf::RenderTarget& window, const Camera& camera, const Level& level, const sf::Texture& tileset,
        sf::Color sky, sf::Color outside, const DrawTiles& drawTiles, std::uint64_t thingsRevision = 0);

    // Whether the last draw drew the picture anew rather than only copying it.
    bool lastDrawRedrew() const { return redrew; }
    // The tileset's texture holds another picture: the next draw draws anew from it.
    void forgetTileset()
    {
        tiles.forget();
        zoom = 0;
    }

private:
    bool upToDate(const Camera& camera, const Level& level, sf::Color sky, sf::Color outside) const;
    void redraw(const Camera& camera, const Level& level, sf::Color sky, sf::Color outside, const DrawTiles& drawTiles);

    std::unique_ptr<sf::RenderTexture> picture; // made on the first zoomed-out frame
    bool unavailable = false;                   // the renderer could not make one
    ShrunkTileset tiles;
    PictureArea area;
    float zoom = 0;
    sf::Color background;
    sf::Color beyond; // beyond the level's edges
    TileSnapshot shown;
    std::uint64_t thingsShown = 0;
    bool redrew = false;
};
