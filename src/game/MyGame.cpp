#include "game/MyGame.h"

#include "framework/Input.h"
#include "game/CellSpan.h"
#include "game/GameIcon.h"

#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

namespace {
constexpr float windowWidth = 640; // the sliding tile wraps before leaving the window
constexpr float windowHeight = 480; // how far below the level a player may fall before it is brought back
const char* const fontFileName = "font.png";
const sf::Vector2f playerStart(100, 100);
const sf::Color skyColor(101, 156, 239, 255);
// Tileset column 2, row 0: the picture that slides along the top edge.
const sf::IntRect slidingTileRect(2 * Level::tileSize, 0, Level::tileSize, Level::tileSize);

// The cell under a world coordinate. Rounds toward negative infinity so that
// a point left of or above the level is in column or row -1 and edits
// nothing, rather than landing on cell 0.
// Whatever else happens, a key or a button let go, the pointer moving
// without dragging the view, or the pointer coming and going, changes
// nothing the palette shows.
bool mayChangeThePicture(const sf::Event& event)
{
    return event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed
        || event.type == sf::Event::MouseWheelScrolled || event.type == sf::Event::Resized;
}

int cellOf(float world)
{
    return static_cast<int>(std::floor(world / static_cast<float>(Level::tileSize)));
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

// Whether the tile from `corner`, `length` long on each axis (negative when
// mirrored), lies inside the view by a thousandth of the view's size or more:
// far more than the rounding of the view's transform, so no corner of it
// lies outside the target where the renderer would clip it.
bool wellInside(const ViewArea& area, sf::Vector2f corner, float length)
{
    if (area.everything)
        return false;
    const float marginX = (area.right - area.left) / 1000;
    const float marginY = (area.bottom - area.top) / 1000;
    const float farX = corner.x + length;
    const float farY = corner.y + length;
    return std::min(corner.x, farX) >= area.left + marginX && std::max(corner.x, farX) <= area.right - marginX
        && std::min(corner.y, farY) >= area.top + marginY && std::max(corner.y, farY) <= area.bottom - marginY;
}

// The tileset pixel where a tile's picture starts. A tile number read from
// a level file can be any int, so the product saturates instead of
// overflowing; such a picture lies off the tileset either way.
int tilesetPixel(int tileSize, int tile)
{
    const std::int64_t pixel = static_cast<std::int64_t>(tileSize) * tile;
    return static_cast<int>(std::clamp<std::int64_t>(pixel, INT_MIN, INT_MAX));
}

// One tile as the four corners of the triangle strip that a sprite with this
// texture rectangle, position and scale gives the renderer, coordinate for
// coordinate, so a batch draws the very pixels the sprites drew. Tiles are
// joined by repeating the last corner of one and the first of the next: the
// triangles in between have no area, and every tile starts at an even place
// in the strip, so its two triangles are put together as a sprite's are.
// (Quads or a list of triangles split or order them otherwise, which moves
// texels by a pixel where a tile lies at a fractional position.)
void appendTile(std::vector<sf::Vertex>& strip, sf::Vector2f position, float scale, const sf::IntRect& picture)
{
    const float width = static_cast<float>(std::abs(picture.width)) * scale;
    const float height = static_cast<float>(std::abs(picture.height)) * scale;
    const float left = static_cast<float>(picture.left);
    const float right = left + static_cast<float>(picture.width);
    const float top = static_cast<float>(picture.top);
    const float bottom = top + static_cast<float>(picture.height);
    const sf::Vertex topLeft(position, sf::Vector2f(left, top));
    if (!strip.empty()) {
        strip.push_back(strip.back());
        strip.push_back(topLeft);
    }
    strip.push_back(topLeft);
    strip.emplace_back(sf::Vector2f(position.x, position.y + height), sf::Vector2f(left, bottom));
    strip.emplace_back(sf::Vector2f(position.x + width, position.y), sf::Vector2f(right, top));
    strip.emplace_back(sf::Vector2f(position.x + width, position.y + height), sf::Vector2f(right, bottom));
}
}

void MyGame::quit()
{
    Game::quit();
}

void MyGame::loadContent()
{
    Game::loadContent();
    const sf::Image icon = GameIcon::image();
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    // A level that fails to load leaves what the failed load left: the game
    // still runs, and Control+N gives the editor a grid to work on.
    level.load(files.level());
    tileset.loadFromFile(files.tileset(level.tilesetFileName), sf::IntRect());
    tileSprite = sf::Sprite(tileset);
    font.load(files.picture(fontFileName));
}

void MyGame::initialize()
{
    Game::initialize();
    player = Player(playerStart);
    player.setTextureFileName(files.picture(player.getTextureFileName()));
    // Loaded on the member, after the assignment, so its sprite shows its own texture.
    player.loadTexture();
    scrollX = 0;
}

void MyGame::handleEvent(sf::Event event)
{
    Game::handleEvent(event);
    // While the palette is open the player stands still and a click picks a
    // picture; that click is no press for the editor to paint with.
    if (!paletteOpen) {
        player.handleEvent(event);
        stroke.handleEvent(event);
    } else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left) {
        palette().pick({event.mouseButton.x, event.mouseButton.y}, brush);
    }
    const sf::Vector2i scrollBefore = camera.scroll();
    camera.handleEvent(event);
    if (mayChangeThePicture(event) || camera.scroll() != scrollBefore)
        inputSinceDraw = true;
    if (event.type != sf::Event::KeyPressed)
        return;

    const sf::Event::KeyEvent& key = event.key;
    if (handleEditorKey(key))
        return;
    if (key.code == sf::Keyboard::S && key.control) {
        if (level.save(files.level()))
            std::cout << files.savedMessage() << std::endl;
    } else if (key.code == sf::Keyboard::N && key.control) {
        history.newLevel(level, 20, 15);
        std::cout << "Created new level" << std::endl;
    } else if (key.code == sf::Keyboard::R) {
        putPlayerAtStart();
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
    if (playerFellOut()) {
        putPlayerAtStart();
        std::cout << "Fell out of the level: back to the start" << std::endl;
    }
    moveCamera();
    scrollX += 1;
    if (scrollX + static_cast<float>(Level::tileSize) >= windowWidth)
        scrollX = 0;
}

void MyGame::draw()
{
    Game::draw();
    window.clear(skyColor);
    // A level that fits the window is drawn through the untouched default view, as it always was.
    const bool throughCamera = camera.inUse();
    if (throughCamera)
        window.setView(camera.view());
    const auto drawShrunk = [this](sf::RenderTarget& target, const sf::Texture& shrunk, int tileSize) {
        drawLevel(target, shrunk, tileSize, sf::Vector2f(0, 0), 1.0f);
    };
    if (!zoomedOut.draw(window, camera, level, tileset, skyColor, drawShrunk))
        drawLevel(Level::tileSize, sf::Vector2f(0, 0), 1.0f);
    player.draw(&window);
    if (throughCamera)
        window.setView(window.getDefaultView());

    sf::Sprite slidingTile(tileset, slidingTileRect);
    slidingTile.setPosition(scrollX, 0);
    window.draw(slidingTile, sf::RenderStates::Default);

    if (paletteOpen)
        palette().draw(window, tileset, font, brush, level.width, level.height);
    statusLine().draw(window, font);
    window.display();
}

bool MyGame::pictureChanged()
{
    const bool changed = !paletteOpen || inputSinceDraw;
    inputSinceDraw = false;
    return changed;
}

Palette MyGame::palette() const
{
    return Palette(window.getSize(), tileset.getSize());
}

StatusLine MyGame::statusLine() const
{
    return StatusLine{paletteOpen, brush, player.stepMode, camera.zoom()};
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

void MyGame::panView(sf::Vector2i cells)
{
    camera.panBy(cells * Level::tileSize);
}

void MyGame::drawLevel(int tileSize, sf::Vector2f offset, float scale)
{
    drawLevel(window, tileSize, offset, scale);
}

void MyGame::drawLevel(sf::RenderTarget& target, int tileSize, sf::Vector2f offset, float scale)
{
    // Like a sprite, a batch without a texture draws nothing.
    if (const sf::Texture* texture = tileSprite.getTexture())
        drawLevel(target, *texture, tileSize, offset, scale);
}

void MyGame::drawLevel(
    sf::RenderTarget& target, const sf::Texture& texture, int tileSize, sf::Vector2f offset, float scale)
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
    // A zoomed-out view shows thousands of tiles: one draw for those wholly
    // inside the target and one for the few across its edge. The renderer
    // (Mesa's, at least) clips a batch with a single vertex outside the
    // target through a path whose cost grows with the batch's square, and a
    // batch of only inner tiles takes its fast path. Tiles never overlap, so
    // the order between the two draws changes no pixel.
    tileVertices.clear();
    edgeVertices.clear();
    const float tileLength = static_cast<float>(std::abs(tileSize)) * scale;
    for (int y = rows.first; y < rows.end; ++y) {
        // The spans lie inside the grid, so its cells are read in place, not copied.
        const LevelBlock* const row
            = level.blocks.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width);
        for (int x = columns.first; x < columns.end; ++x) {
            const LevelBlock& block = row[x];
            // Tileset cell (0, 0) is the "no picture" marker, whatever the flags.
            if (block.tileX == 0 && block.tileY == 0)
                continue;
            const sf::Vector2f position(CellSpan::tilePosition(x, tileSize, offset.x, scale),
                CellSpan::tilePosition(y, tileSize, offset.y, scale));
            appendTile(wellInside(area, position, tileLength) ? tileVertices : edgeVertices, position, scale,
                sf::IntRect(tilesetPixel(tileSize, block.tileX), tilesetPixel(tileSize, block.tileY), tileSize,
                    tileSize));
        }
    }
    for (const std::vector<sf::Vertex>* batch : {&tileVertices, &edgeVertices})
        if (!batch->empty())
            target.draw(batch->data(), batch->size(), sf::TriangleStrip, sf::RenderStates(&texture));
}

void MyGame::editWithMouse()
{
    // A stroke lasts until every button is up, wherever the cursor goes meanwhile.
    stroke.update();
    if (!stroke.isAnyHeld()) {
        history.endStroke();
        return;
    }

    // Through the camera's view; a cursor off the window edits nothing it might show.
    const sf::Vector2i cursor = Input::getMousePosition(window);
    if (!camera.inWindow(cursor))
        return;
    const sf::Vector2f world = camera.worldPoint(cursor);
    const int cx = cellOf(world.x);
    const int cy = cellOf(world.y);
    if (cx < 0 || cx >= level.width || cy < 0 || cy >= level.height)
        return;

    // Only the name guards the add, so holding the button repaints the cell on
    // every update; a block read from a file named "Platform" is kept.
    if (stroke.isHeld(sf::Mouse::Left)) {
        const std::string painted = brush.paint(level, history, cx, cy);
        if (!painted.empty()) {
            std::cout << painted << std::endl;
            return;
        }
    }

    if (!stroke.isHeld(sf::Mouse::Right))
        return;
    const LevelBlock block = level.getBlock(cx, cy);
    if (block.solid || block.platform) {
        history.setBlock(level, cx, cy, LevelBlock("Empty", 0, 0, false, false));
        std::cout << "Block deleted at: " << cx << "," << cy << std::endl;
    }
}

void MyGame::putPlayerAtStart()
{
    player.setPosition(playerStart);
    player.setVelocity(sf::Vector2f(0, 0));
    camera.resumeFollowing();
}

bool MyGame::playerFellOut() const
{
    const float levelBottom = static_cast<float>(static_cast<std::int64_t>(level.height) * Level::tileSize);
    return player.getBounds().top - levelBottom > windowHeight;
}

void MyGame::moveCamera()
{
    camera.setLevelSize(sf::Vector2i(level.width * Level::tileSize, level.height * Level::tileSize));
    // The keys that move the player end a pan: the camera goes back to following it.
    for (const sf::Keyboard::Key key :
        {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Down, sf::Keyboard::Space})
        if (Input::isKeyPressed(key))
            camera.resumeFollowing();
    camera.follow(player.getCenter());
}
