#pragma once

#include "framework/Game.h"
#include "game/BitmapText.h"
#include "game/Brush.h"
#include "game/Palette.h"
#include "game/StatusLine.h"
#include "level/EditHistory.h"
#include "level/Level.h"
#include "objects/Player.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

// The game: a level to play in and edit, its tileset, and the player.
class MyGame : public Game {
public:
    void quit() override;
    void loadContent() override;
    void initialize() override;
    void handleEvent(sf::Event event) override;
    void update() override;
    void draw() override;

    // Draws the level's tiles into the window, or into any target (tests draw
    // into an off-screen texture). Cells with tileset picture (0, 0) stay blank.
    void drawLevel(int tileSize, sf::Vector2f offset, float scale);
    void drawLevel(sf::RenderTarget& target, int tileSize, sf::Vector2f offset, float scale);

    Level level;
    sf::Texture tileset;
    float scrollX = 0; // left edge of the tile sliding along the top
    sf::Sprite tileSprite;
    Player player;
    EditHistory history; // the editor's undo and redo
    Brush brush;         // what the left button paints
    bool paletteOpen = false;
    BitmapText font;     // the palette's and the status line's text

    // The palette's layout in the window, and what the status line says now.
    Palette palette() const;
    StatusLine statusLine() const;

private:
    // Tab, Escape, 1 to 4 and, in the palette, the arrows; false for any other key.
    bool handleEditorKey(const sf::Event::KeyEvent& key);
    // Moves the view by whole cells (arrows in the palette); the camera does
    // it once there is one, until then the view stays put.
    void panView(sf::Vector2i cells);

    // Paints or erases the cell under the cursor while a mouse button is held.
    void editWithMouse();
};
