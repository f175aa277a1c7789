#include "game/MyGame.h"

#include "framework/Input.h"
#include "game/CellSpan.h"

#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>

namespace {
constexpr float windowWidth = 640; // the sliding tile wraps before leaving the window
const char* const levelFileName = "Test.txt";
const char* const fontFileName = "font.png";
const sf::Vector2f playerStart(100, 100);
const sf::Color skyColor(101, 156, 239, 255);
// Tileset column 2, row 0: the picture that slides along the top edge.
const sf::IntRect slidingTileRect(2 * Level::tileSize, 0, Level::tileSize, Level::tileSize);

// The cell under a cursor coordinate. Rounds toward negative infinity so that
// a cursor left of or above the window (on the title bar while dragging) is
// in column or row -1 and edits nothing, rather than landing on cell 0.
int cellOf(int pixel)
{
    return static_cast<int>(std::floor(static_cast<float>(pixel) / static_cast<float>(Level::tileSize)));
}

// The part of the world that a view shows. A rotated view shows a turned
// rectangle; the level is then drawn whole rather than culled.
struct ViewArea {
    bool everything = false;
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

ViewArea viewArea(const sf::View& view)
{
    ViewArea area;
    if (view.getRotation() != 0) {
        area.everything = true;
        return area;
    }
    const sf::Vector2f center = view.getCenter();
    const sf::Vector2f half(std::abs(view.getSize().x) / 2, std::abs(view.getSize().y) / 2);
    area.left = center.x - half.x;
    area.right = center.x + half.x;
    area.top = center.y - half.y;
    area.bottom = center.y + half.y;
    return area;
}

// The tileset pixel where a tile's picture starts. A tile number read from
// a level file can be any int, so the product saturates instead of
// overflowing; such a picture lies off the tileset either way.
int tilesetPixel(int tileSize, int tile)
{
    const std::int64_t pixel = static_cast<std::int64_t>(tileSize) * tile;
    return static_cast<int>(std::clamp<std::int64_t>(pixel, INT_MIN, INT_MAX));
}
}

void MyGame::quit()
{
    Game::quit();
}

void MyGame::loadContent()
{
    Game::loadContent();
    // A level that fails to load leaves what the failed load left: the game
    // still runs, and Control+N gives the editor a grid to work on.
    level.load(levelFileName);
    tileset.loadFromFile(level.tilesetFileName, sf::IntRect());
    tileSprite = sf::Sprite(tileset);
    font.load(fontFileName);
}

void MyGame::initialize()
{
    Game::initialize();
    player = Player(playerStart);
    // Loaded on the member, after the assignment, so its sprite shows its own texture.
    player.loadTexture();
    scrollX = 0;
}

void MyGame::handleEvent(sf::Event event)
{
    Game::handleEvent(event);
    // While the palette is open the player stands still and a click picks a picture.
    if (!paletteOpen)
        player.handleEvent(event);
    else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        palette().pick({event.mouseButton.x, event.mouseButton.y}, brush);
    if (event.type != sf::Event::KeyPressed)
        return;

    const sf::Event::KeyEvent& key = event.key;
    if (handleEditorKey(key))
        return;
    if (key.code == sf::Keyboard::S && key.control) {
        if (level.save(levelFileName))
            std::cout << "Saved level to Text.txt" << std::endl;
    } else if (key.code == sf::Keyboard::N && key.control) {
        history.newLevel(level, 20, 15);
        std::cout << "Created new level" << std::endl;
    } else if (key.code == sf::Keyboard::R) {
        player.setPosition(playerStart);
        player.setVelocity(sf::Vector2f(0, 0));
    } else if (key.code == sf::Keyboard::Y) {
        player.stepMode = !player.stepMode;
    } else if (key.code == sf::Keyboard::F) {
        std::cout << "Running at " << fps << "fps" << std::endl;
    } else if (key.code == sf::Keyboard::Z && key.control && !key.shift) {
        if (const auto restored = history.undo(level))
            std::cout << "Undo: " << *restored << " cells" << std::endl;
    } else if (key.code == sf::Keyboard::Z && key.control && key.shift) {
        if (const auto restored = history.redo(level))
            std::cout << "Redo: " << *restored << " cells" << std::endl;
    }
}

void MyGame::update()
{
    Game::update();
    // The palette stops the game: no painting, no movement, no sliding tile.
    if (paletteOpen) {
        history.endStroke();
        return;
    }
    // Edit first, so the player already collides with this update's change.
    editWithMouse();
    player.update(level);
    scrollX += 1;
    if (scrollX + static_cast<float>(Level::tileSize) >= windowWidth)
        scrollX = 0;
}

void MyGame::draw()
{
    Game::draw();
    window.clear(skyColor);
    drawLevel(Level::tileSize, sf::Vector2f(0, 0), 1.0f);
    player.draw(&window);

    sf::Sprite slidingTile(tileset, slidingTileRect);
    slidingTile.setPosition(scrollX, 0);
    window.draw(slidingTile, sf::RenderStates::Default);

    if (paletteOpen)
        palette().draw(window, tileset, font, brush, level.width, level.height);
    statusLine().draw(window, font);
    window.display();
}

Palette MyGame::palette() const
{
    return Palette(window.getSize(), tileset.getSize());
}

StatusLine MyGame::statusLine() const
{
    // Zoom 1 until the camera gives the view's zoom.
    return StatusLine{paletteOpen, brush, player.stepMode, 1};
}

bool MyGame::handleEditorKey(const sf::Event::KeyEvent& key)
{
    if (const auto kind = Brush::kindForKey(key.code)) {
        brush.kind = *kind;
        return true;
    }
    if (key.code == sf::Keyboard::Tab || (key.code == sf::Keyboard::Escape && paletteOpen)) {
        paletteOpen = key.code == sf::Keyboard::Tab && !paletteOpen;
        return true;
    }
    const sf::Vector2i direction = Palette::arrowDirection(key.code);
    if (!paletteOpen || direction == sf::Vector2i(0, 0))
        return false;
    if (!key.control) {
        panView(direction);
    } else if (const auto refusal = history.resize(level, direction.x, direction.y)) {
        std::cout << "Cannot resize the level: " << *refusal << std::endl;
    } else {
        std::cout << "Resized level to " << level.width << " x " << level.height << std::endl;
    }
    return true;
}

void MyGame::panView(sf::Vector2i)
{
}

void MyGame::drawLevel(int tileSize, sf::Vector2f offset, float scale)
{
    drawLevel(window, tileSize, offset, scale);
}

void MyGame::drawLevel(sf::RenderTarget& target, int tileSize, sf::Vector2f offset, float scale)
{
    // Only the cells whose tile can show in the target are read and drawn, so
    // a level of any size costs about what one screenful costs. The rest
    // would land outside the target and change no pixel.
    const ViewArea area = viewArea(target.getView());
    const CellSpan columns = area.everything
        ? CellSpan{0, level.width}
        : CellSpan::visible(level.width, tileSize, offset.x, scale, area.left, area.right);
    const CellSpan rows = area.everything
        ? CellSpan{0, level.height}
        : CellSpan::visible(level.height, tileSize, offset.y, scale, area.top, area.bottom);
    for (int y = rows.first; y < rows.end; ++y) {
        for (int x = columns.first; x < columns.end; ++x) {
            const LevelBlock block = level.getBlock(x, y);
            // Tileset cell (0, 0) is the "no picture" marker, whatever the flags.
            if (block.tileX == 0 && block.tileY == 0)
                continue;
            tileSprite.setTextureRect(sf::IntRect(
                tilesetPixel(tileSize, block.tileX), tilesetPixel(tileSize, block.tileY), tileSize, tileSize));
            tileSprite.setPosition(CellSpan::tilePosition(x, tileSize, offset.x, scale),
                CellSpan::tilePosition(y, tileSize, offset.y, scale));
            tileSprite.setScale(scale, scale);
            target.draw(tileSprite, sf::RenderStates::Default);
        }
    }
}

void MyGame::editWithMouse()
{
    // A stroke lasts until every button is up, wherever the cursor goes meanwhile.
    if (!Input::isButtonPressed(sf::Mouse::Left) && !Input::isButtonPressed(sf::Mouse::Right)) {
        history.endStroke();
        return;
    }

    const sf::Vector2i cursor = Input::getMousePosition(window);
    const int cx = cellOf(cursor.x);
    const int cy = cellOf(cursor.y);
    if (cx < 0 || cx >= level.width || cy < 0 || cy >= level.height)
        return;

    // Only the name guards the add, so holding the button repaints the cell on
    // every update; a block read from a file named "Platform" is kept.
    if (Input::isButtonPressed(sf::Mouse::Left)) {
        const std::string painted = brush.paint(level, history, cx, cy);
        if (!painted.empty()) {
            std::cout << painted << std::endl;
            return;
        }
    }

    if (!Input::isButtonPressed(sf::Mouse::Right))
        return;
    const LevelBlock block = level.getBlock(cx, cy);
    if (block.solid || block.platform) {
        history.setBlock(level, cx, cy, LevelBlock("Empty", 0, 0, false, false));
        std::cout << "Block deleted at: " << cx << "," << cy << std::endl;
    }
}
