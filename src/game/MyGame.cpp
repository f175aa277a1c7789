#include "game/MyGame.h"

#include "framework/ArrowKeys.h"
#include "framework/Input.h"
#include "framework/PixelView.h"
#include "game/Controls.h"
#include "framework/EscapedText.h"
#include "game/GameIcon.h"
#include "game/ProgressBar.h"
#include "game/RunBanner.h"
#include "editor/LevelPlaces.h"
#include "game/TileNames.h"
#include "game/WindowTitle.h"

#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {
// The sliding tile wraps before its right edge passes this x: a fixed length
// of the scene, whatever the window or the view.
constexpr float slidingTileTrack = 640;
const char* const fontFileName = "font.png";
// How long the status line shows a note of the start.
constexpr int startNoteSeconds = 5;
const sf::Color& skyColor = MyGame::sky;
// What the view shows beyond the level once the user has moved it: darker
// than the sky, so a level maker sees where the level ends.
const sf::Color outsideColor(61, 94, 143, 255);
// Tileset column 2, row 0: the picture that slides along the top edge.
const sf::IntRect slidingTileRect(2 * Level::tileSize, 0, Level::tileSize, Level::tileSize);

// The size of the level a level file named but not there yet starts as,
// and the tileset it is pictured from, by the name the reader looks it up
// by: beside the level, else the installed one.
const sf::Vector2i newLevelSize(20, 15);
const char* const installedTilesetName = "tiles.png";

bool isMouseEvent(const sf::Event& event)
{
    return event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased
        || event.type == sf::Event::MouseMoved || event.type == sf::Event::MouseWheelScrolled
        || event.type == sf::Event::MouseLeft;
}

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

}

const sf::Color MyGame::sky(101, 156, 239, 255);

MyGame::MyGame()
    : dialogs(LevelDialogs::Answers{[this](const NewLevelForm& form) { makeLevel(form); },
        [this](const std::string& path) { openLevel(path); }, [this](const std::string& path) { saveAs(path); },
        [this](const PropertiesForm& form) { setProperties(form); }, [this] { return save(); }})
{
    document.addListener(*this);
    document.addListener(play.run().listener());
    document.addListener(overviewPicture);
    play.whenPutAtStart([this] { camera.resumeFollowing(); });
}

MyGame::~MyGame()
{
    document.finishWork();
}

void MyGame::keepRecordsIn(const std::string& folder)
{
    // The records' folder is one of the game's own, in another of its own (quillhop).
    play.run().keepRecordsIn(RecordBook(folder, 2));
    recordsFolder = folder;
}

void MyGame::playThroughLevels(LevelPlaces places)
{
    levelPlaces = std::move(places);
    // The folder a new level goes to is there before the select lists it.
    if (const std::string why = LevelSet::prepare(levelPlaces->players); !why.empty())
        announcer.say("Your levels cannot be kept in '" + EscapedText::of(levelPlaces->players) + "': " + why);
    play.run().keepBestGems(true);
}

void MyGame::showLevelSelect(std::optional<std::size_t> chosen)
{
    levelSet = LevelSet::read(levelPlaces->bundled, levelPlaces->players, levelPlaces->userLevel);
    const RecordBook records(recordsFolder, 2);
    std::vector<LevelSet::Progress> progress;
    for (const LevelSet::Entry& entry : levelSet.levels())
        progress.push_back(LevelSet::progress(entry, records));
    select.emplace(levelSet, progress);
    if (chosen)
        select->choose(*chosen, window.getSize());
    // The select is drawn only when something changes it: this is a change.
    inputSinceDraw = true;
}

void MyGame::leaveLevel()
{
    document.finishWork();
    if (leavingLevel)
        leavingLevel();
}

void MyGame::leaveLevelAsked(std::function<void()> then)
{
    // The question is about every edit: what runs beside the game lands first.
    document.finishWork();
    // Without the font no question can show: the edits are kept for the recovery, as at a close.
    if (!dialogLayer.ready()) {
        then();
        return;
    }
    afterUnsavedEdits(std::move(then));
}

void MyGame::backToSelect()
{
    leaveLevel();
    showLevelSelect(playing);
}

void MyGame::handleSelectEvent(const sf::Event& event)
{
    LevelSelect::Choice choice;
    if (event.type == sf::Event::KeyPressed)
        choice = select->handleKey(event.key.code, window.getSize());
    else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        select->press({event.mouseButton.x, event.mouseButton.y}, window.getSize());
    else if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Left)
        choice = select->release({event.mouseButton.x, event.mouseButton.y}, window.getSize());
    switch (choice.what) {
    case LevelSelect::Choice::What::Nothing: break;
    case LevelSelect::Choice::What::Play: playLevel(choice.level); break;
    case LevelSelect::Choice::What::NewLevel: playNewLevel(); break;
    case LevelSelect::Choice::What::Quit: quit(); break;
    }
}

void MyGame::playLevel(std::size_t index)
{
    const LevelSet::Entry entry = levelSet.levels()[index];
    openLevel(entry.file, entry.kind != LevelSet::Kind::Bundled, false);
    playing = index;
    if (entry.kind == LevelSet::Kind::UserLevel)
        files.levelNamedAs(" --user-level");
}

void MyGame::playNewLevel()
{
    openLevel(LevelSet::newLevelFile(levelPlaces->players), true, true);
    playing.reset();
}

void MyGame::openLevel(const std::string& file, bool playersOwn, bool blank)
{
    if (!select)
        leaveLevel();
    select.reset();
    files = files.withLevel(file, playersOwn);
    files.levelNamedAs(" " + file);
    // Nothing of the level left behind stays open on the next.
    editor.paletteOpen = false;
    editor.escape();
    camera = Camera(camera.windowPixels());
    zoomedOutPicture = LevelPicture();
    if (blank) {
        // Control+N's level, in a file of its own that Control+S makes.
        Level empty;
        empty.tilesetFileName = "tiles.png";
        document.replace(std::move(empty));
        document.newLevel(20, 15);
    } else {
        document.load(file);
    }
    play.run().setLevelFile(LevelSet::fullPath(file));
    loadTileset();
    play.putPlayerAtStart();
    inputSinceDraw = true;
    if (levelRead)
        levelRead();
}

std::string MyGame::finishOffer() const
{
    const bool hasNext = playing && levelSet.next(*playing);
    return std::string(hasNext ? "Enter: next level" : "Enter: the levels") + "   R: again   Escape: the levels";
}

bool MyGame::escapesToSelect(const sf::Event::KeyEvent& key) const
{
    return levelPlaces && !select && key.code == sf::Keyboard::Escape && !key.control && !key.alt && !key.shift
        && !editor.paletteOpen && !document.selection() && !editor.stamp();
}

void MyGame::startSound(bool muted)
{
    sounds.setMuted(muted);
    sounds.open();
}

void MyGame::quit()
{
    // The size the window opens at next time; only once it has been resized,
    // so a game never resized keeps the file it had.
    if (window.isOpen() && !files.settings().empty()) {
        Settings kept = settings;
        if (restoredSize() != openedSize || kept.windowSize)
            kept.windowSize = restoredSize();
        kept.maximized = isMaximized();
        if (kept.text() != settings.text() && kept.write(files.settings()))
            settings = kept;
    }
    Game::quit();
}

void MyGame::readSettings()
{
    if (settingsRead)
        return;
    settingsRead = true;
    if (!files.settings().empty())
        settings = Settings::read(files.settings());
}

sf::VideoMode MyGame::windowMode()
{
    readSettings();
    sf::Vector2u size(WindowSize::width, WindowSize::height);
    if (settings.windowSize) {
        const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
        size = sf::Vector2u(std::min(settings.windowSize->x, screen.width), std::min(settings.windowSize->y, screen.height));
    }
    return sf::VideoMode(size.x, size.y, 32);
}

std::string MyGame::windowTitle() const
{
    return WindowTitle::of(files.level(), files.isTheBundledLevel(), edited, document.isModified());
}

void MyGame::showTitle()
{
    edited = edited || document.isModified();
    const std::string title = windowTitle();
    if (title == shownTitle || !window.isOpen())
        return;
    window.setTitle(sf::String::fromUtf8(title.begin(), title.end()));
    shownTitle = title;
}

sf::Vector2u MyGame::windowSize() const
{
    return window.isOpen() ? window.getSize() : sf::Vector2u(WindowSize::width, WindowSize::height);
}

void MyGame::followWindowSize()
{
    editor.paletteDocked = WindowLayout::docks(windowSize(), tileset.getSize());
    const sf::IntRect area = layout().level;
    camera.setWindowSize(sf::Vector2i(area.width, area.height));
}

void MyGame::loadContent()
{
    Game::loadContent();
    const sf::Image icon = GameIcon::image();
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    // A level that fails to load leaves what the failed load left: the game
    // still runs, and Control+N gives the editor a grid to work on.
    if (font.load(files.picture(fontFileName)))
        dialogLayer.useFont(font.glyphs().copyToImage());
    readSettings();
    openedSize = windowSize();
    if (settings.maximized)
        maximizeWindow();
    // A game of levels reads one once it is chosen.
    if (levelPlaces) {
        showLevelSelect(std::nullopt);
        return;
    }
    if (!document.load(files.level()))
        if (const std::string hint = files.howToPlayWithoutALevel(); !hint.empty())
            std::cout << hint << std::endl;
    // A level file named that is not there yet is a new level, which the
    // first save makes, on the installed tileset by the name the reader
    // finds it by.
    std::error_code missing;
    if (files.levelChosen() && !std::filesystem::exists(files.level(), missing)) {
        Level fresh;
        fresh.newLevel(newLevelSize.x, newLevelSize.y);
        fresh.tilesetFileName = installedTilesetName;
        fresh.fileName = files.level();
        document.replace(std::move(fresh));
    }
    play.run().setLevelFile(LevelSet::fullPath(files.level()));
    loadTileset();
    if (levelRead)
        levelRead();
    showTitle();
}

void MyGame::showStartNote(std::string note)
{
    startNote = std::move(note);
    startNoteUpdates = startNoteSeconds * 1000 / framePeriodMs;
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
    // An open dialog or menu takes all input; the game stands still under it.
    if (dialogs.holdTheGame()) {
        inputSinceDraw = true;
        if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::F10) {
            dialogs.close();
            dialogLayer.hide();
            return;
        }
        dialogLayer.handleEvent(event);
        return;
    }
    // A panel beside the running game takes the mouse, and a click on it is its own.
    if (dialogs.drawAnything() && isMouseEvent(event)) {
        dialogLayer.handleEvent(event);
        if (event.type == sf::Event::MouseButtonPressed
            && dialogs.panelCovers({event.mouseButton.x, event.mouseButton.y}))
            return;
    }
    if (select) {
        inputSinceDraw = inputSinceDraw || mayChangeThePicture(event);
        handleSelectEvent(event);
        return;
    }
    if (event.type == sf::Event::KeyPressed && escapesToSelect(event.key)) {
        leaveLevelAsked([this] { backToSelect(); });
        return;
    }
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Enter && levelPlaces
        && play.run().state() == LevelRun::State::Finished) {
        if (const std::optional<std::size_t> next = playing ? levelSet.next(*playing) : std::nullopt) {
            leaveLevelAsked([this, index = *next] { playLevel(index); });
        } else {
            leaveLevelAsked([this] { backToSelect(); });
        }
        return;
    }
    // A click on the palette picks a picture, one on the overview moves the
    // view: neither is a press for the editor to paint with. While the
    // palette covers the level the player stands still.
    const WindowLayout shown = layout();
    const std::optional<Palette> openPalette = editor.paletteOpen ? std::optional<Palette>(palette()) : std::nullopt;
    const sf::Vector2i scrollBefore = camera.scroll();
    const bool onAPanel = panels.handleEvent(event, openPalette, shown.overview, editor, camera);
    if (onAPanel && (event.type == sf::Event::MouseMoved || event.type == sf::Event::MouseButtonReleased))
        inputSinceDraw = true;
    if (!editor.paletteStopsEditing()) {
        play.handleEvent(event);
        if (!onAPanel)
            editor.handleEvent(event);
    }
    if (onAPanel) {
        middlePress.reset();
        if (camera.scroll() != scrollBefore || mayChangeThePicture(event))
            inputSinceDraw = true;
        return;
    }
    // A middle press that comes up where it went down picks; one that moves drags the view.
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Middle) {
        middlePress = sf::Vector2i(event.mouseButton.x, event.mouseButton.y);
    } else if (event.type == sf::Event::MouseMoved && middlePress
        && *middlePress != sf::Vector2i(event.mouseMove.x, event.mouseMove.y)) {
        middlePress.reset();
    } else if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Middle) {
        if (middlePress && !editor.paletteStopsEditing())
            if (const std::optional<sf::Vector2i> picked = cellUnder(*middlePress))
                editor.pickAt(*picked);
        middlePress.reset();
    }
    camera.handleEvent(event);
    if (mayChangeThePicture(event) || camera.scroll() != scrollBefore)
        inputSinceDraw = true;
    // A key held as the focus goes comes up unseen.
    if ((event.type == sf::Event::KeyReleased && event.key.code == routeSearchKey)
        || event.type == sf::Event::LostFocus)
        searchKeyHeld = false;
    if (event.type != sf::Event::KeyPressed)
        return;

    if (!editor.handleKey(event.key))
        Control::dispatch(*this, event.key);
}

void MyGame::toggleGrid()
{
    settings.showGrid = !settings.showGrid;
    if (!files.settings().empty())
        settings.write(files.settings());
}

void MyGame::toggleOverview()
{
    settings.showOverview = !settings.showOverview;
    if (!files.settings().empty())
        settings.write(files.settings());
}

void MyGame::fitLevel()
{
    followWindowSize();
    camera.fitLevel();
}

bool MyGame::panView(const sf::Event::KeyEvent& key)
{
    // Beside the docked palette the arrows run the player, as with it closed.
    if (!editor.paletteStopsEditing())
        return false;
    camera.panBy(pixelsOf(arrowDirection(key.code)));
    return true;
}

bool MyGame::save()
{
    return document.save(files.level(), files.savedMessage());
}

void MyGame::runControl(const Control& control)
{
    const sf::Event::KeyEvent key = control.press();
    if (control.ofGame && control.ofGame->handler)
        control.ofGame->handler(*this, key);
    else if (control.ofEditor && control.ofEditor->handler)
        control.ofEditor->handler(editor, key);
}

void MyGame::offer(std::string line, std::vector<LevelDialogs::Choice> choices)
{
    dialogs.showOffer(std::move(line), std::move(choices));
}

::LevelPlaces MyGame::places() const
{
    std::string refusal;
    const std::string userLevels = ::LevelPlaces::userLevelsFolder(refusal);
    return ::LevelPlaces(files.level(), userLevels, files.installed());
}

bool MyGame::dialogsDrawable()
{
    if (dialogLayer.ready())
        return true;
    announcer.say(std::string("The dialogs need the game's font, ") + fontFileName + ", which is missing");
    return false;
}

void MyGame::showMenu()
{
    if (!dialogsDrawable())
        return;
    std::vector<LevelDialogs::MenuItem> items;
    for (const Control& control : Control::all())
        if (!control.menuItem.empty())
            items.push_back({control.menuItem, control.keys, [this, &control] { runControl(control); }});
    dialogs.showMenu(std::move(items));
}

void MyGame::showNewLevel()
{
    if (!dialogsDrawable())
        return;
    dialogs.showNewLevel(NewLevelForm(places()));
}

void MyGame::showOpen()
{
    if (!dialogsDrawable())
        return;
    dialogs.showOpen(OpenForm(places().toOpen()));
}

void MyGame::showSaveAs()
{
    if (!dialogsDrawable())
        return;
    dialogs.showSaveAs(SaveAsForm(places(), files.level()));
}

void MyGame::showProperties()
{
    if (!dialogsDrawable())
        return;
    dialogs.showProperties(PropertiesForm(
        level.infoLine, level.tilesetFileName, places().tilesetsFor(::LevelPlaces::folderOf(files.level()))));
}

void MyGame::afterUnsavedEdits(std::function<void()> then)
{
    if (!document.isModified()) {
        then();
        return;
    }
    dialogs.askAboutUnsavedEdits(EscapedText::of(files.level()), std::move(then));
}

void MyGame::makeLevel(const NewLevelForm& form)
{
    afterUnsavedEdits([this, form] {
        Level fresh;
        fresh.newLevel(form.columns(), form.rows());
        fresh.tilesetFileName = form.tilesetName();
        fresh.fileName = form.path();
        switchLevelFile(form.path());
        document.replace(std::move(fresh));
        announcer.say("New level " + EscapedText::of(form.path()) + ": " + std::to_string(form.columns()) + " x "
            + std::to_string(form.rows()) + " cells on " + EscapedText::of(form.tilesetName())
            + ", made in the file by Control+S");
        afterSwitch();
    });
}

void MyGame::openLevel(const std::string& path)
{
    afterUnsavedEdits([this, path] {
        Level next;
        if (!next.load(path)) {
            announcer.say("Could not open the level '" + EscapedText::of(path) + "'");
            return;
        }
        switchLevelFile(path);
        document.replace(std::move(next));
        announcer.say("Opened " + EscapedText::of(path) + ": " + std::to_string(level.width) + " x "
            + std::to_string(level.height) + " cells");
        afterSwitch();
    });
}

bool MyGame::saveAs(const std::string& path)
{
    // Into another folder the tileset's name may find other tiles, or none:
    // it is named there as the new file finds these, a step of its own that
    // a failed save takes back, since the old file would not find them by it.
    const std::string reached = files.tilesetNameFrom(path, level.tilesetFileName);
    const bool renamed = reached != level.tilesetFileName;
    // The tiles stay as they are meanwhile: the new name finds them from the new file only.
    keepTileset = true;
    if (renamed)
        document.setWords(level.infoLine, reached);
    const bool saved = document.save(path, "Saved level to " + EscapedText::of(path));
    if (!saved && renamed)
        document.undo();
    keepTileset = false;
    if (!saved)
        return false;
    switchLevelFile(path);
    afterSwitch();
    return true;
}

void MyGame::setProperties(const PropertiesForm& form)
{
    document.setWords(form.info, form.tilesetName());
}

void MyGame::wordsChanged()
{
    // Set, undone or redone alike: the picture follows the tileset's name.
    if (level.tilesetFileName != tilesetLoaded && !keepTileset)
        loadTileset();
    inputSinceDraw = true;
}

void MyGame::switchLevelFile(const std::string& path)
{
    leaveLevel();
    dialogs.withdrawOffer();
    files.openedLevel(path);
    play.run().setLevelFile(LevelSet::fullPath(path));
}

void MyGame::afterSwitch()
{
    loadTileset();
    play.putPlayerAtStart();
    if (levelRead)
        levelRead();
}

void MyGame::loadTileset()
{
    tilesetLoaded = level.tilesetFileName;
    tileset.loadFromFile(files.tileset(level.tilesetFileName), sf::IntRect());
    tileSprite = sf::Sprite(tileset);
    ourTileset = TileNames::isOurs(tileset.copyToImage());
    zoomedOutPicture.forgetTileset();
}

void MyGame::searchRoute()
{
    if (searchKeyHeld)
        return;
    searchKeyHeld = true;
    if (routeSearch.running()) {
        routeSearch.stop();
        announcer.say("Route search stopped");
        return;
    }
    announcer.say("Looking for a route to the flag");
    revisionSearched = document.revision();
    routeSearch.start(level, PlaySession::fallbackStart, RouteSearch::Settings());
}

void MyGame::watchRouteSearch()
{
    if (!routeSearch.running())
        return;
    // The bar moves on.
    inputSinceDraw = true;
    if (document.revision() != revisionSearched) {
        routeSearch.stop();
        announcer.say("Route search stopped: the level was edited");
        return;
    }
    const std::optional<RouteSearch::Result> result = routeSearch.takeResult();
    if (!result)
        return;
    announcer.say(RouteSearch::line(*result));
    if (result->found)
        play.showRoute(RunRecording{result->start, result->route});
}

void MyGame::update()
{
    Game::update();
    // The banner going is a change of the picture, in the palette too.
    if (play.run().tick())
        inputSinceDraw = true;
    if (const std::string notice = sounds.takeNotice(); !notice.empty())
        std::cout << notice << std::endl;
    if (updated)
        updated();
    // The answers coming and going change the picture, over the select too:
    // what leaving a level said of its edits shows there.
    if (toast.tick())
        inputSinceDraw = true;
    if (const std::vector<std::string> said = announcer.takeShown(); !said.empty()) {
        toast.add(said, AnswerToast::shownSeconds * 1000 / framePeriodMs);
        inputSinceDraw = true;
    }
    if (select)
        return;
    // The note going is a change of the picture, in the palette too.
    if (startNoteUpdates > 0 && --startNoteUpdates == 0)
        inputSinceDraw = true;
    followWindowSize();
    // New edits replace what an earlier run kept: no more offer of those.
    if (document.isModified())
        dialogs.withdrawOffer();
    // An open dialog stands the game still: no edit, no movement.
    if (dialogs.holdTheGame())
        return;
    // Edit first, so the player already collides with this update's change.
    editWithMouse();
    showTitle();
    watchRouteSearch();
    // The palette over the level stops the game: no movement, no sliding tile.
    if (editor.paletteStopsEditing())
        return;
    play.update();
    moveCamera();
    scrollX += 1;
    if (scrollX + static_cast<float>(Level::tileSize) >= slidingTileTrack)
        scrollX = 0;
}

void MyGame::draw()
{
    Game::draw();
    window.clear(skyColor);
    if (select) {
        select->draw(window, font);
        toast.draw(window, font, static_cast<float>(window.getSize().y));
        window.display();
        return;
    }
    const WindowLayout shown = layout();
    // A level that fits the window is drawn through a view of the window's
    // own pixels (at its first size, the default view): window pixels are world pixels.
    const bool throughCamera = camera.inUse();
    window.setView(throughCamera ? camera.view(PixelView::viewport(window, shown.level)) : PixelView::of(window));
    const sf::Color outside = camera.hasMoved() ? outsideColor : skyColor;
    const sf::Vector2f extent(static_cast<float>(static_cast<std::int64_t>(level.width) * Level::tileSize),
        static_cast<float>(static_cast<std::int64_t>(level.height) * Level::tileSize));
    if (outside != skyColor)
        TileRenderer::drawBackdrop(window, extent, skyColor, outside);
    // Far out a cell is a few pixels or less: the overview's picture is the level.
    const bool far = camera.zoom() < LevelPicture::smallestZoom;
    const auto drawShrunk = [this](sf::RenderTarget& target, const sf::Texture& shrunk, int tileSize) {
        drawLevel(target, shrunk, tileSize, sf::Vector2f(0, 0), 1.0f);
    };
    if (far)
        drawFarLevel();
    else if (!zoomedOutPicture.draw(
                 window, camera, level, tileset, skyColor, outside, drawShrunk, play.things().picturesRevision()))
        drawLevel(Level::tileSize, sf::Vector2f(0, 0), 1.0f);
    tiles.drawWalkers(window, play.things(), tileset, Level::tileSize);
    // A screen on every side, so that a region's parts joined just off the
    // window show as one. Far out no outline of cells would show, and a
    // screen of them is the whole level: none is drawn.
    if (!far) {
        const CellRect visible = EditorOverlay::visibleCells(
            camera, level, static_cast<int>(camera.windowPixels().x / (Level::tileSize * camera.zoom())) + 1);
        overlay.draw(window, camera, level, settings.showGrid, editor.preview(*this, settings.showGrid, visible),
            document.selection(), tileset);
    }
    if (play.run().ghostShown())
        play.run().ghost().draw(window);
    play.routeGhost().draw(window);
    player.draw(&window);
    window.setView(PixelView::of(window));

    sf::Sprite slidingTile(tileset, slidingTileRect);
    slidingTile.setPosition(scrollX, 0);
    window.draw(slidingTile, sf::RenderStates::Default);
    RunBanner::draw(window, font, play.run().banner());
    if (levelPlaces && play.run().state() == LevelRun::State::Finished) {
        const std::string offer = finishOffer();
        const int width = static_cast<int>(window.getSize().x);
        RunBanner::draw(window, font, offer, RunBanner::top + RunBanner::area(offer, width).height + RunBanner::margin);
    }

    if (shown.overview)
        if (const sf::Texture* picture = overviewPicture.picture(level, tileset, shown.overview->cellsPerPixel()))
            shown.overview->draw(window, *picture, camera);
    if (editor.paletteOpen) {
        std::vector<std::string> switchedOn;
        for (const Control& control : Control::all())
            if (control.shownOn(*this))
                switchedOn.push_back(control.keys);
        const Palette panel = palette();
        Palette::Marks marks;
        marks.chosenTiles = panels.draggedTiles() ? panels.draggedTiles() : panels.stampTiles(editor);
        if (panel.isDocked())
            if (const std::optional<sf::Vector2i> tile = panel.tileAt(Input::getMousePosition(window)))
                marks.tileName = TileNames::line(*tile, ourTileset);
        panel.draw(window, tileset, font, editor.brush, level.width, level.height, switchedOn, marks);
    }
    const StatusLine status = statusLine();
    status.draw(window, font);
    // The document's work beside the game is the one an edit waits for; a route search shows once it is done.
    if (const std::optional<float> done = document.progress())
        ProgressBar::draw(window, *done);
    else if (routeSearch.running())
        ProgressBar::draw(window, routeSearch.progress());
    const sf::Vector2u windowSize = window.getSize();
    toast.draw(window, font, static_cast<float>(windowSize.y) - static_cast<float>(status.height(static_cast<int>(windowSize.x))));
    std::deque<sf::Event> afterTheDialog;
    if (dialogs.drawAnything()) {
        const bool held = dialogs.holdTheGame();
        dialogLayer.draw(window, [this] { dialogs.build(); }, !dialogs.placingTheKeys());
        if (held && !dialogs.holdTheGame())
            afterTheDialog = dialogLayer.giveBack();
    } else {
        dialogLayer.hide();
    }
    window.display();
    // What came after the key or click that closed the dialog was sent to
    // the game (or to the next dialog it opens), as if it came now.
    for (const sf::Event& event : afterTheDialog)
        handleEvent(event);
}

bool MyGame::pictureStaysStill()
{
    // A text field's caret blinks under an open dialog: its next frame is less than a second away.
    return !(dialogs.holdTheGame() && dialogLayer.caretBlinks());
}

void MyGame::drawFarLevel()
{
    // A cell is 32 x zoom pixels: a whole number of them, or a pixel for a power of two of cells.
    const double cellPixels = Level::tileSize * static_cast<double>(camera.zoom());
    const int magnify = std::max(1, static_cast<int>(std::lround(cellPixels)));
    const int shrink = std::max(1, static_cast<int>(std::lround(1 / cellPixels)));
    const sf::Texture* picture = overviewPicture.picture(level, tileset, shrink);
    if (!picture)
        return;
    const sf::View world = window.getView();
    window.setView(PixelView::of(window));
    sf::Sprite cells(*picture);
    cells.setPosition(static_cast<float>(-camera.scroll().x), static_cast<float>(-camera.scroll().y));
    cells.setScale(static_cast<float>(magnify), static_cast<float>(magnify));
    window.draw(cells);
    window.setView(world);
}

bool MyGame::pictureChanged()
{
    // The select, like the palette over the level and a dialog, changes
    // only with input; work beside the game moves its bar, in the palette too.
    const bool still = editor.paletteStopsEditing() || select || dialogs.holdTheGame();
    const bool changed = !still || inputSinceDraw || document.progress().has_value()
        || (dialogs.holdTheGame() && dialogLayer.wantsFrame());
    inputSinceDraw = false;
    return changed;
}

Palette MyGame::palette() const
{
    if (const std::optional<sf::IntRect> dock = layout().dock)
        return Palette::docked(*dock, tileset.getSize());
    return Palette(windowSize(), tileset.getSize());
}

WindowLayout MyGame::layout() const
{
    return WindowLayout::of(
        windowSize(), tileset.getSize(), editor.paletteOpen, settings.showOverview, sf::Vector2i(level.width, level.height));
}

StatusLine MyGame::statusLine() const
{
    const sf::Vector2i stampSize = editor.stamp() ? editor.stamp()->size() : sf::Vector2i();
    StatusLine line{editor.paletteOpen, editor.brush, player.stepMode, camera.zoom(),
        StatusLine::toolText(editor.leftTool(), stampSize), startNoteUpdates > 0 ? startNote : ""};
    line.muted = sounds.muted();
    line.ghostHidden = !play.run().ghostShown();
    // Where the cursor is, while the grid or a tool says the cells matter;
    // not over a palette that covers the level.
    if ((settings.showGrid || editor.leftTool() != EditorTools::LeftTool::Brush) && !editor.paletteStopsEditing())
        if (const std::optional<sf::Vector2i> at = cell(); at && at->x >= 0 && at->y >= 0 && at->x < level.width
            && at->y < level.height)
            line.cell = at;
    return line;
}

void MyGame::levelResized(sf::Vector2i size, sf::Vector2i shift)
{
    camera.setLevelSize(pixelsOf(size));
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
}

void MyGame::levelLoaded(sf::Vector2i size)
{
    levelReplaced(size);
}

void MyGame::levelSaved()
{
    // When the file holds the level: at once, or once a save beside the game is done.
    sounds.play(SoundEffect::Save);
    // Saved, the level has no unsaved edits for the start's note to tell of.
    if (startNoteUpdates > 0) {
        startNoteUpdates = 0;
        inputSinceDraw = true;
    }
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
    tiles.draw(target, level, texture, tileSize, offset, scale, play.things().changedPictures());
}

void MyGame::editWithMouse()
{
    const std::uint64_t before = document.revision();
    // A change made beside the game lands first, so the stroke and the player meet the level it leaves.
    document.update();
    // A zoom moves the world under a cursor that stands still: no line joins the two.
    if (camera.zoom() != strokeZoom) {
        editor.breakLine();
        strokeZoom = camera.zoom();
    }
    editor.update(*this);
    soundOfEdit(before);
}

void MyGame::soundOfEdit(std::uint64_t before)
{
    if (document.revision() == before)
        return;
    // A change that landed from beside the game shows, in the palette too.
    inputSinceDraw = true;
    sounds.playUnlessPlaying(editor.strokeErases() ? SoundEffect::Erase : SoundEffect::Paint);
}

bool MyGame::isDown(sf::Mouse::Button button) const
{
    return Input::isButtonPressed(button);
}

std::optional<sf::Vector2i> MyGame::cell() const
{
    return cellUnder(Input::getMousePosition(window));
}

bool MyGame::shift() const
{
    return Input::isKeyPressed(sf::Keyboard::LShift) || Input::isKeyPressed(sf::Keyboard::RShift);
}

std::optional<sf::Vector2i> MyGame::cellUnder(sf::Vector2i windowPixel) const
{
    // Through the camera's view; a cursor off the window, or on a panel
    // beside or over the level, edits nothing it might show.
    if (!camera.inWindow(windowPixel) || !layout().showsLevel(windowPixel))
        return std::nullopt;
    const sf::Vector2f world = camera.worldPoint(windowPixel);
    return sf::Vector2i(cellOf(world.x), cellOf(world.y));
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
