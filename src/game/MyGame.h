#pragma once

#include "framework/Game.h"
#include "game/GameFiles.h"
#include "game/MouseStroke.h"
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

    GameFiles files; // the level file, its tileset and the player's picture
    Level level;
    sf::Texture tileset;
    float scrollX = 0; // left edge of the tile sliding along the top
    sf::Sprite tileSprite;
    Player player;
    EditHistory history; // the editor's undo and redo
    MouseStroke stroke;  // the buttons the editor acts on

private:
    // Paints or erases the cell under the cursor while a mouse button is held.
    void editWithMouse();
};
