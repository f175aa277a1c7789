#include "game/MyGame.h"

#include "framework/EscapedText.h"
#include "framework/Input.h"
#include "game/Controls.h"
#include "game/GameIcon.h"
#include "game/RunBanner.h"
#include "recovery/RecoveryJournal.h"
#include "recovery/RecoveryPlace.h"

#include <SFML/Graphics/View.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <string>
#include <vector>

namespace {
constexpr float windowWidth = 640; // the sliding tile wraps before leaving the window
const char* const fontFileName = "font.png";
// How long a start says in the status line that edits of an earlier run are kept.
constexpr int noticeSeconds = 5;
const sf::Color skyColor(101, 156, 239, 255);
// What the view shows beyond the level once the user has moved it: darker
// than the sky, so a level maker sees where the level ends.
const sf::Color outsideColor(61, 94, 143, 255);
// Tileset column 2, row 0: the picture that slides along the top edge.
const sf::IntRect slidingTileRect(2 * Level::tileSize, 0, Level::tileSize, Level::tileSize);

// Whatever else happens, a key or a button let go, the pointer moving
// without dragging the view, or the pointer coming and going, changes
// nothing the palette shows.
bool mayChangeThePicture(const sf::Event& event)
{
    return event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed
        || event.type == sf::Event::MouseWheelScrolled || event.type == sf::Event::Resized;
}

// The cell under a world coordinate. Rounds toward negative infinity so that
// a point left of or above the level is in column or row -1 and edits
// nothing, rather than landing on cell 0.
int cellOf(float world)
{
    return static_cast<int>(std::floor(world / static_cast<float>(Level::tileSize)));
}

sf::Vector2i pixelsOf(sf::Vector2i cells)
{
    return cells * Level::tileSize;
}

// The level file as one name whatever way it was named (relative, through links).
std::string fullPath(const std::string& file)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return file;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).string();
}
}

bool MyGame::PreviewKey::operator==(const PreviewKey& other) const
{
    return cell == other.cell && revision == other.revision && visible == other.visible && shift == other.shift
        && tool == other.tool && brush == other.brush;
}

MyGame::MyGame()
{
    document.addListener(*this);
    document.addListener(play.run().listener());
    play.whenPutAtStart([this] { camera.resumeFollowing(); });
}

void MyGame::keepRecordsIn(const std::string& folder)
{
    // The records' folder is one of the game's own, in another of its own (quillhop).
    play.run().keepRecordsIn(RecordBook(folder, 2));
}

void MyGame::startSound(bool muted)
{
    sounds.setMuted(muted);
    sounds.open();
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
    if (!document.load(files.level()))
        if (const std::string hint = files.howToPlayWithoutALevel(); !hint.empty())
            std::cout << hint << std::endl;
    play.run().setLevelFile(fullPath(files.level()));
    tileset.loadFromFile(files.tileset(level().tilesetFileName), sf::IntRect());
    tileSprite = sf::Sprite(tileset);
    font.load(files.picture(fontFileName));
    if (!files.settings().empty())
        settings = Settings::read(files.settings());
    startKeepingEdits();
}

void MyGame::startKeepingEdits()
{
    if (files.recoveries().empty())
        return;
    const RecoveryPlace first = RecoveryPlace::of(files.level(), files.recoveries());
    // A place another game holds is that game's: not offered, opened or dropped here.
    std::vector<RecoveryPlace> kept;
    for (const RecoveryPlace& place : first.keptPlaces())
        if (!place.heldByAnotherGame())
            kept.push_back(place);
    if (first.heldByAnotherGame())
        std::cout << "Another game keeps the unsaved edits of " << levelName()
                  << ": this one keeps its own beside them" << std::endl;
    const RecoveryPlace place = kept.empty() ? first : kept.front();
    const RecoveryPlace::State state = kept.empty() ? RecoveryPlace::State::None : place.state();
    const auto whenKept = [](const RecoveryPlace& at) { return RecoveryPlace::timeText(*at.keptAt()); };
    const std::string when = state == RecoveryPlace::State::None ? "" : whenKept(place);
    const std::string none = "No unsaved edits of " + levelName() + " are kept";
    switch (keptAtStart) {
    case CommandLine::Kept::Offer:
        if (state == RecoveryPlace::State::Fresh) {
            std::cout << "Unsaved edits of " << levelName() << " from " << when << " are kept: \""
                      << command("--recover") << "\" opens them, \"" << command("--discard-recovery")
                      << "\" drops them, new edits replace them" << std::endl;
            noticeUpdates = noticeSeconds * 1000 / framePeriodMs;
        }
        break;
    case CommandLine::Kept::Discard:
        if (kept.empty())
            std::cout << none << std::endl;
        for (const RecoveryPlace& dropping : kept) {
            const std::string from = whenKept(dropping);
            if (dropping.remove())
                std::cout << "Dropped the unsaved edits of " << levelName() << " from " << from << std::endl;
            else
                std::cout << "Could not drop the unsaved edits kept in '" << EscapedText::of(dropping.journal()) << "'"
                          << std::endl;
        }
        break;
    case CommandLine::Kept::Recover: {
        if (state == RecoveryPlace::State::None) {
            std::cout << none << std::endl;
            break;
        }
        std::string refusal;
        std::optional<RecoveryJournal::Replayed> replayed
            = RecoveryJournal::replay(place.base(), place.journal(), refusal);
        if (!replayed) {
            std::cout << "Could not read the unsaved edits kept in '" << EscapedText::of(place.journal()) << "'"
                      << std::endl
                      << "Reason: " << refusal << std::endl;
            break;
        }
        std::string line = "Recovered the unsaved edits of " + levelName() + " from " + when;
        if (state == RecoveryPlace::State::Stale)
            line += ", kept before the level was last saved,";
        if (!replayed->complete)
            line += " but for the last of them, which could not be read,";
        line += ": Control+Z takes them back, Control+S saves them";
        // The others wait for a later --recover, the newest first.
        for (std::size_t other = 1; other < kept.size(); ++other)
            line += "\nAlso kept: the unsaved edits of " + levelName() + " from " + whenKept(kept[other]) + ", in '"
                + EscapedText::of(kept[other].journal()) + "'";
        // A journal read to its end goes on as it is; one cut short starts
        // again, with all that could be read as its first change.
        keeper.emplace(place, document, replayed->complete);
        document.replaceCells(std::move(replayed->level), line);
        return;
    }
    }
    keeper.emplace(first, document, false);
}

void MyGame::finishRun()
{
    if (!keeper)
        return;
    if (const std::optional<std::string> journal = keeper->finish())
        std::cout << "Unsaved edits of " << levelName() << " kept in " << EscapedText::of(*journal) << std::endl;
    else if (const std::string why = keeper->failure(); !why.empty() && document.isModified())
        sayNotKept(why);
    keeper.reset();
}

void MyGame::sayNotKept(const std::string& why)
{
    std::cout << "Unsaved edits of " << levelName() << " could NOT be kept: " << why << "; save them with Control+S"
              << std::endl;
}

std::string MyGame::levelName() const
{
    return EscapedText::of(files.level());
}

std::string MyGame::command(const std::string& option) const
{
    return "quillhop " + option + EscapedText::of(files.levelArguments());
}

void MyGame::initialize()
{
    Game::initialize();
    player = Player(PlaySession::fallbackStart);
    player.setPosition(play.startPosition());
    player.setTextureFileName(files.picture(player.getTextureFileName()));
    // Loaded on the member, after the assignment, so its sprite shows its own texture.
    player.loadTexture();
    play.run().lookLike(player);
    scrollX = 0;
}

void MyGame::handleEvent(sf::Event event)
{
    Game::handleEvent(event);
    // While the palette is open the player stands still and a click picks a
    // picture; that click is no press for the editor to paint with.
    if (!paletteOpen) {
        play.handleEvent(event);
        stroke.handleEvent(event);
    } else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left) {
        // A picture chosen is another brush: it ends a stamp.
        if (palette().tileAt({event.mouseButton.x, event.mouseButton.y}))
            tools.endStamp();
        palette().pick({event.mouseButton.x, event.mouseButton.y}, brush);
    }
    // A middle press that comes up where it went down picks; one that moves drags the view.
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Middle) {
        middlePress = sf::Vector2i(event.mouseButton.x, event.mouseButton.y);
    } else if (event.type == sf::Event::MouseMoved && middlePress
        && *middlePress != sf::Vector2i(event.mouseMove.x, event.mouseMove.y)) {
        middlePress.reset();
    } else if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Middle) {
        if (middlePress && !paletteOpen)
            pickAt(*middlePress);
        middlePress.reset();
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
        if (document.save(files.level(), files.savedMessage()))
            sounds.play(SoundEffect::Save);
    } else if (key.code == sf::Keyboard::N && key.control) {
        document.newLevel(20, 15);
    } else if (key.code == sf::Keyboard::R) {
        play.putPlayerAtStart();
    } else if (key.code == sf::Keyboard::Y) {
        player.stepMode = !player.stepMode;
    } else if (key.code == sf::Keyboard::F) {
        std::cout << "Running at " << fps << "fps" << std::endl;
    } else if (key.code == sf::Keyboard::Z && key.control && !key.shift) {
        document.undo();
    } else if (key.code == sf::Keyboard::Z && key.control && key.shift) {
        document.redo();
    } else if (key.code == sf::Keyboard::M) {
        sounds.setMuted(!sounds.muted());
    } else if (key.code == sf::Keyboard::H) {
        play.run().toggleGhost();
    }
}

void MyGame::update()
{
    Game::update();
    // The banner going is a change of the picture, in the palette too.
    if (play.run().tick())
        inputSinceDraw = true;
    if (const std::string notice = sounds.takeNotice(); !notice.empty())
        std::cout << notice << std::endl;
    if (keeper) {
        if (const std::optional<std::string> why = keeper->takeFailure())
            sayNotKept(*why);
        if (const std::optional<std::string> where = keeper->takeNotice())
            std::cout << *where << std::endl;
    }
    // The note going is a change of the picture, in the palette too.
    if (noticeUpdates > 0 && --noticeUpdates == 0)
        inputSinceDraw = true;
    regions.update(document, tools);
    // The palette stops the game: no painting, no movement, no sliding tile.
    if (paletteOpen) {
        tools.release(document, brush);
        return;
    }
    // Edit first, so the player already collides with this update's change.
    editWithMouse();
    play.update();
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
    const sf::Color outside = camera.hasMoved() ? outsideColor : skyColor;
    const sf::Vector2f extent(static_cast<float>(static_cast<std::int64_t>(level().width) * Level::tileSize),
        static_cast<float>(static_cast<std::int64_t>(level().height) * Level::tileSize));
    if (outside != skyColor)
        TileRenderer::drawBackdrop(window, extent, skyColor, outside);
    const auto drawShrunk = [this](sf::RenderTarget& target, const sf::Texture& shrunk, int tileSize) {
        drawLevel(target, shrunk, tileSize, sf::Vector2f(0, 0), 1.0f);
    };
    if (!zoomedOut.draw(window, camera, level(), tileset, skyColor, outside, drawShrunk))
        drawLevel(Level::tileSize, sf::Vector2f(0, 0), 1.0f);
    overlay.draw(window, camera, level(), settings.showGrid, preview(), tools.selection(), tileset);
    if (play.run().ghostShown())
        play.run().ghost().draw(window);
    player.draw(&window);
    if (throughCamera)
        window.setView(window.getDefaultView());

    sf::Sprite slidingTile(tileset, slidingTileRect);
    slidingTile.setPosition(scrollX, 0);
    window.draw(slidingTile, sf::RenderStates::Default);
    RunBanner::draw(window, font, play.run().banner());

    if (paletteOpen) {
        std::vector<std::string> switchedOn;
        if (tools.leftTool() == EditorTools::LeftTool::Fill)
            switchedOn.push_back("G");
        if (tools.leftTool() == EditorTools::LeftTool::Select)
            switchedOn.push_back("E");
        if (settings.showGrid)
            switchedOn.push_back("Control+G");
        palette().draw(window, tileset, font, brush, level().width, level().height, switchedOn);
    }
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
    StatusLine line{paletteOpen, brush, player.stepMode, camera.zoom(),
        tools.leftTool() == EditorTools::LeftTool::Fill, noticeUpdates > 0 ? "unsaved edits kept: --recover" : ""};
    line.muted = sounds.muted();
    line.ghostHidden = !play.run().ghostShown();
    line.selecting = tools.leftTool() == EditorTools::LeftTool::Select;
    if (tools.leftTool() == EditorTools::LeftTool::Stamp)
        line.stamp = tools.stamp()->size();
    return line;
}

void MyGame::levelResized(sf::Vector2i size, sf::Vector2i shift)
{
    camera.setLevelSize(pixelsOf(size));
    // A stroke held through it goes on from where the cursor is, not along
    // a line from a cell that is another one now; the selection moves with its cells.
    tools.levelResized(size, shift);
    // The player and the view move with the cells, so a column added at the
    // left leaves both where they were in the level.
    if (shift == sf::Vector2i(0, 0))
        return;
    const sf::Vector2i moved = pixelsOf(shift);
    player.setPosition(player.getPosition() + sf::Vector2f(static_cast<float>(moved.x), static_cast<float>(moved.y)));
    camera.shiftWithLevel(moved);
}

void MyGame::levelReplaced(sf::Vector2i size)
{
    camera.setLevelSize(pixelsOf(size));
    tools.levelReplaced();
}

void MyGame::levelLoaded(sf::Vector2i size)
{
    levelReplaced(size);
}

bool MyGame::handleEditorKey(const sf::Event::KeyEvent& key)
{
    if (const auto kind = Brush::kindForKey(key.code)) {
        brush.kind = *kind;
        tools.endStamp();
        return true;
    }
    if (key.code == sf::Keyboard::G && key.control) {
        settings.showGrid = !settings.showGrid;
        if (!files.settings().empty())
            settings.write(files.settings());
        return true;
    }
    if (key.code == sf::Keyboard::G) {
        const bool filling = tools.leftTool() == EditorTools::LeftTool::Fill;
        tools.setLeftTool(filling ? EditorTools::LeftTool::Brush : EditorTools::LeftTool::Fill);
        return true;
    }
    if (key.code == sf::Keyboard::E) {
        const bool selecting = tools.leftTool() == EditorTools::LeftTool::Select;
        tools.setLeftTool(selecting ? EditorTools::LeftTool::Brush : EditorTools::LeftTool::Select);
        return true;
    }
    if (key.code == sf::Keyboard::Tab || (key.code == sf::Keyboard::Escape && paletteOpen)) {
        paletteOpen = key.code == sf::Keyboard::Tab && !paletteOpen;
        return true;
    }
    if (regions.handleKey(key, document, tools))
        return true;
    const sf::Vector2i direction = Palette::arrowDirection(key.code);
    if (!paletteOpen || direction == sf::Vector2i(0, 0))
        return false;
    if (!key.control)
        panView(direction);
    else if (key.shift)
        // The left and top edges: an arrow pointing out of the level grows it.
        document.resize(-direction.x, -direction.y, true);
    else
        document.resize(direction.x, direction.y, false);
    return true;
}

void MyGame::panView(sf::Vector2i cells)
{
    camera.panBy(pixelsOf(cells));
}

void MyGame::pickAt(sf::Vector2i windowPixel)
{
    const std::optional<sf::Vector2i> cell = cellUnder(windowPixel);
    if (!cell || cell->x >= level().width || cell->y >= level().height || cell->x < 0 || cell->y < 0)
        return;
    brush.pickFrom(level().getBlock(cell->x, cell->y));
    tools.endStamp();
    std::cout << "Picked " << brush.description() << " at: " << cell->x << "," << cell->y << std::endl;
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
    tiles.draw(target, level(), texture, tileSize, offset, scale);
}

void MyGame::editWithMouse()
{
    const std::uint64_t before = document.revision();
    // A stroke lasts until every button is up, wherever the cursor goes meanwhile.
    stroke.update();
    if (!stroke.isAnyHeld()) {
        tools.release(document, brush);
        soundOfEdit(before);
        return;
    }
    // A zoom moves the world under a cursor that stands still: no line joins the two.
    if (camera.zoom() != strokeZoom) {
        tools.breakLine();
        strokeZoom = camera.zoom();
    }
    strokeErases = stroke.isHeld(sf::Mouse::Right) || brush.kindRow().erases();
    tools.update(document, brush, cellUnder(Input::getMousePosition(window)), stroke.isHeld(sf::Mouse::Left),
        stroke.isHeld(sf::Mouse::Right), shiftHeld());
    soundOfEdit(before);
}

void MyGame::soundOfEdit(std::uint64_t before)
{
    if (document.revision() != before)
        sounds.playUnlessPlaying(strokeErases ? SoundEffect::Erase : SoundEffect::Paint);
}

std::optional<sf::Vector2i> MyGame::cellUnder(sf::Vector2i windowPixel) const
{
    // Through the camera's view; a cursor off the window edits nothing it might show.
    if (!camera.inWindow(windowPixel))
        return std::nullopt;
    const sf::Vector2f world = camera.worldPoint(windowPixel);
    return sf::Vector2i(cellOf(world.x), cellOf(world.y));
}

const ToolPreview& MyGame::preview()
{
    static const ToolPreview none;
    // Holds no stamp's cells beyond the frame that shows them.
    livePreview = {};
    if (paletteOpen)
        return none;
    const bool shift = shiftHeld();
    if (!settings.showGrid && !tools.outlinesAlways(shift))
        return none;
    const std::optional<sf::Vector2i> cell = cellUnder(Input::getMousePosition(window));
    if (!cell)
        return none;
    // A screen on every side, so that a region's parts joined just off the
    // window show as one.
    const CellRect visible = EditorOverlay::visibleCells(
        camera, level(), static_cast<int>(camera.windowPixels().x / (Level::tileSize * camera.zoom())) + 1);
    // The selection's and the stamp's outlines cost no walk, and follow state of their own.
    const bool cheap = tools.leftTool() == EditorTools::LeftTool::Select || tools.leftTool() == EditorTools::LeftTool::Stamp;
    if (tools.stroking() || cheap) {
        livePreview = tools.preview(document, brush, *cell, shift, visible);
        return livePreview;
    }
    const PreviewKey key{*cell, document.revision(), visible, shift, tools.leftTool(), brush};
    if (!previewKey || !(*previewKey == key)) {
        lastPreview = tools.preview(document, brush, *cell, shift, visible);
        previewKey = key;
    }
    return lastPreview;
}

bool MyGame::shiftHeld()
{
    return Input::isKeyPressed(sf::Keyboard::LShift) || Input::isKeyPressed(sf::Keyboard::RShift);
}

void MyGame::moveCamera()
{
    // The keys that move the player end a pan: the camera goes back to following it.
    for (const sf::Keyboard::Key key :
        {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Down, sf::Keyboard::Space})
        if (Input::isKeyPressed(key))
            camera.resumeFollowing();
    camera.follow(player.getCenter());
}
