#pragma once

#include "framework/Game.h"
#include "game/BitmapText.h"
#include "game/Brush.h"
#include "game/Camera.h"
#include "game/GameFiles.h"
#include "game/LevelPicture.h"
#include "game/MouseStroke.h"
#include "game/Palette.h"
#include "game/StatusLine.h"
#include "level/EditHistory.h"
#include "level/Level.h"
#include "objects/Player.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <vector>

// The game: a level to play in and edit, its tileset, and the player.
class MyGame : public Game {
public:
    void quit() override;
    void loadContent() override;
    void initialize() override;
    void handleEvent(sf::Event event) override;
    void update() override;
    void draw() override;
    // Only the open palette stands the game still; then only input changes what it shows.
    bool pictureChanged() override;

    // Draws the level's tiles into the window, or into any target (tests draw
    // into an off-screen texture). Cells with tileset picture (0, 0) stay blank.
    void drawLevel(int tileSize, sf::Vector2f offset, float scale);
    void drawLevel(sf::RenderTarget& target, int tileSize, sf::Vector2f offset, float scale);
    // The same from another tileset: the zoomed-out picture is drawn from one
    // shrunk to the zoom.
    void drawLevel(
        sf::RenderTarget& target, const sf::Texture& tileset, int tileSize, sf::Vector2f offset, float scale);

    GameFiles files; // the level file, its tileset and the player's picture
    Level level;
    sf::Texture tileset;
    float scrollX = 0; // left edge of the tile sliding along the top
    sf::Sprite tileSprite;
    Player player;
    EditHistory history; // the editor's undo and redo
    MouseStroke stroke;  // the buttons the editor acts on
    Camera camera; // what part of a level larger than the window shows
    LevelPicture zoomedOut; // the tiles at zooms below 1, drawn once and copied
    Brush brush;         // what the left button paints
    bool paletteOpen = false;
    BitmapText font;     // the palette's and the status line's text

    // The palette's layout in the window, and what the status line says now.
    Palette palette() const;
    StatusLine statusLine() const;

private:
    // Tab, Escape, 1 to 4 and, in the palette, the arrows; false for any other key.
    bool handleEditorKey(const sf::Event::KeyEvent& key);
    // Moves the view by whole cells (arrows in the palette).
    void panView(sf::Vector2i cells);

    // Paints or erases the cell under the cursor while a mouse button is held.
    void editWithMouse();

    // Start, rest and following camera, as R and a fall out of the level give them.
    void putPlayerAtStart();
    // Below the level's bottom edge by more than a window height: nothing can bring the player back.
    bool playerFellOut() const;
    void moveCamera();

    // The visible tiles as two triangle strips, those inside the target and
    // those across its edge; kept to reuse their memory. Plain vectors: a
    // zoomed-out frame adds some 12000 vertices, and sf::VertexArray's
    // append is a call into the library for each.
    std::vector<sf::Vertex> tileVertices;
    std::vector<sf::Vertex> edgeVertices;

    bool inputSinceDraw = false; // a press, the wheel or a drag of the view since the last frame
};
