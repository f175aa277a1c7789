#pragma once

#include "audio/SoundEffects.h"
#include "game/AnswerToast.h"
#include "editor/CellPointer.h"
#include "editor/EditorSession.h"
#include "editor/LevelDocument.h"
#include "editor/LevelListener.h"
#include "framework/Announcer.h"
#include "framework/Game.h"
#include "framework/SystemClipboard.h"
#include "game/BitmapText.h"
#include "game/Camera.h"
#include "game/DialogLayer.h"
#include "game/EditorOverlay.h"
#include "game/GameFiles.h"
#include "game/LevelDialogs.h"
#include "game/LevelPicture.h"
#include "game/LevelSelect.h"
#include "game/LevelSet.h"
#include "game/OverviewPicture.h"
#include "game/Palette.h"
#include "game/PanelGestures.h"
#include "game/Settings.h"
#include "game/StatusLine.h"
#include "game/TileRenderer.h"
#include "game/WindowLayout.h"
#include "level/Level.h"
#include "objects/Player.h"
#include "run/BackgroundSearch.h"
#include "run/LevelRun.h"
#include "run/PlaySession.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct Control;

// The game: a level to play in and edit, its tileset, and the player. It
// holds the scene, composes the editor's session with the play, draws them,
// and wires the window's input to both.
class MyGame : public Game, private LevelListener, private CellPointer {
public:
    // The sky the level is drawn on.
    static const sf::Color sky;

    MyGame();
    // Lands the work beside the game first: it tells the play and the editor, which go before the document.
    ~MyGame();

    // Remembers the window's size for the next start, then quits.
    void quit() override;
    void loadContent() override;
    void initialize() override;
    void handleEvent(sf::Event event) override;
    void update() override;
    void draw() override;
    // Only the open palette stands the game still; then only input changes what it shows.
    bool pictureChanged() override;
    bool pictureStaysStill() override;

    // Draws the level's tiles into the window, or into any target (tests draw
    // into an off-screen texture). Cells with tileset picture (0, 0) stay blank.
    void drawLevel(int tileSize, sf::Vector2f offset, float scale);
    void drawLevel(sf::RenderTarget& target, int tileSize, sf::Vector2f offset, float scale);
    // The same from another tileset: the zoomed-out picture is drawn from one
    // shrunk to the zoom.
    void drawLevel(
        sf::RenderTarget& target, const sf::Texture& tileset, int tileSize, sf::Vector2f offset, float scale);

    // What the window's title says now (WindowTitle).
    std::string windowTitle() const;

    // The window to open: the size kept from the last run that resized it
    // (no larger than the screen), else 640 x 480. Reads the settings.
    sf::VideoMode windowMode();

    // Keeps the best runs in files of this folder, from one start to the next.
    void keepRecordsIn(const std::string& folder);

    // Where a game of levels finds them: the folder of the bundled levels'
    // list, the player's folder and the --user-level level.
    struct LevelPlaces {
        std::string bundled;
        std::string players;
        std::string userLevel;
    };
    // Starts on the level select rather than a level (--levels), and goes
    // from level to level: a finish offers the next, Escape goes back to the select.
    void playThroughLevels(LevelPlaces places);
    // The select, while it is shown; nothing while a level is played.
    const LevelSelect* levelSelect() const { return select ? &*select : nullptr; }
    // Runs before the game leaves its level for another or for the select:
    // whoever keeps the level's unsaved edits lets them go there, saying where.
    std::function<void()> leavingLevel;
    // Opens the audio device (in the background) and plays the effects from then on.
    void startSound(bool muted);
    const LevelRun& levelRun() const { return play.run(); }
    const SoundEffects& sound() const { return sounds; }

    GameFiles files; // the level file, its tileset and the player's picture
    // What the game answers its user: printed, and shown in the window for a few seconds.
    Announcer announcer;
    Level level;
    LevelDocument document{level, announcer}; // the level's history: every edit goes through it
    sf::Texture tileset;
    float scrollX = 0; // left edge of the tile sliding along the top
    sf::Sprite tileSprite;
    Player player;
    Camera camera; // what part of a level larger than the window shows
    BitmapText font; // the palette's and the status line's text
    // Runs once loadContent has read the level, before the first frame:
    // whoever started the game has its say on the level there.
    std::function<void()> levelRead;
    // Runs at every update, before the editor's: whoever started the game
    // says there what has come up since (edits that could not be kept).
    std::function<void()> updated;

    // A note the status line shows for the first seconds of the run.
    void showStartNote(std::string note);
    // A panel beside the running game with a line and its buttons, until
    // one is chosen, the level is left or edited.
    void offer(std::string line, std::vector<LevelDialogs::Choice> choices);

    // The level dialogs, which the commands open.
    void showMenu();
    void showNewLevel();
    void showOpen();
    void showSaveAs();
    void showProperties();
    // What the dialogs do once confirmed; a level with unsaved edits asks first.
    void makeLevel(const NewLevelForm& form);
    void openLevel(const std::string& path);
    bool saveAs(const std::string& path);
    void setProperties(const PropertiesForm& form);
    // Whether a dialog or the menu is open, standing the game still.
    bool dialogOpen() const { return dialogs.holdTheGame(); }

    // Where the window's parts are now: the level's view, the docked palette, the overview.
    WindowLayout layout() const;
    // The palette's layout in the window, and what the status line says now.
    Palette palette() const;
    StatusLine statusLine() const;
    bool showsGrid() const { return settings.showGrid; }
    bool showsOverview() const { return settings.showOverview; }
    // Whether the last zoomed-out frame drew the kept picture anew.
    bool lastFrameRedrewPicture() const { return zoomedOutPicture.lastDrawRedrew(); }

private:
    SystemClipboard systemClipboard;

public:
    EditorSession editor{document, systemClipboard}; // the brush, the tools, the clipboard and the palette's state

private:
    // The level's changes, as the document tells them.
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;
    void levelSaved() override;
    void wordsChanged() override;

    // The game's own controls (Controls.cpp) act through these.
    friend struct Control;
    void toggleGrid();
    void runControl(const Control& control);
    void toggleOverview();
    // The whole level in the window, at the largest zoom it fits at.
    void fitLevel();
    // Reads the settings file, once: the window's size is wanted before the window is made.
    void readSettings();
    // The level's tileset, and whether it is ours, whose pictures have names.
    void loadTileset();
    // The window's size now (640 x 480 while there is no window), for the
    // view and the layout: the size can change at any event, focused or not.
    sf::Vector2u windowSize() const;
    void followWindowSize();
    // Gives the window the title the level calls for, when it calls for another.
    void showTitle();
    // An arrow in the palette moves the view by a cell; false with the palette closed.
    bool panView(const sf::Event::KeyEvent& key);
    // True once the level is saved.
    bool save();
    // The folders and files the dialogs offer, from the level's file.
    ::LevelPlaces places() const;
    // Whether a dialog can be drawn (the font is there); says why not when not.
    bool dialogsDrawable();
    // Puts another level file in place: its recovery, its tileset, the run.
    void switchLevelFile(const std::string& path);
    // Once another level is in place: its tileset, the player at its start, its recovery.
    void afterSwitch();
    // `then`, once the unsaved edits (if any) are saved or to be left:
    // `then` leaves the level, which keeps them for the recovery.
    void afterUnsavedEdits(std::function<void()> then);
    // The key that starts a search for a route from the start to the flag
    // beside the game, or stops the one under way (searchRoute).
    static constexpr sf::Keyboard::Key routeSearchKey = sf::Keyboard::F5;
    void searchRoute();
    // A search under way: stopped by an edit, or its end said and its route shown.
    void watchRouteSearch();

    // The mouse as the editor reads it, through the camera.
    bool isDown(sf::Mouse::Button button) const override;
    std::optional<sf::Vector2i> cell() const override;
    bool shift() const override;
    // Hands the mouse to the editor at an update.
    void editWithMouse();
    // The level cell under a window pixel, through the camera; nothing off the window.
    std::optional<sf::Vector2i> cellUnder(sf::Vector2i windowPixel) const;

    // The level select: read afresh (so that it shows the best time just
    // made), with the row of the set's level `chosen` chosen.
    void showLevelSelect(std::optional<std::size_t> chosen);
    // The level played is left: what runs beside the game on it lands
    // first, so that the edits kept (leavingLevel) are all of them.
    void leaveLevel();
    // `then` leaves the level for the select's flow, once the unsaved edits'
    // question (if any) is answered; Cancel stays in the level.
    void leaveLevelAsked(std::function<void()> then);
    void backToSelect();
    void handleSelectEvent(const sf::Event& event);
    // Leaves the level played for the set's level `index` (or a new level
    // in the player's folder), as the start reads a level: the document
    // loads it, the tileset loads again, and the run and its records are its.
    void playLevel(std::size_t index);
    void playNewLevel();
    void openLevel(const std::string& file, bool playersOwn, bool blank);
    // A finished level's offer: the next (Enter), again (R), the select (Escape).
    std::string finishOffer() const;
    // Escape in a level of the set, once it has nothing left to close, goes back to the select.
    bool escapesToSelect(const sf::Event::KeyEvent& key) const;

    // The sound of an edit made since the level's revision `before`.
    void soundOfEdit(std::uint64_t before);
    void moveCamera();
    // The level at a zoom below 1/4, from the overview's picture.
    void drawFarLevel();

    SoundEffects sounds;
    PlaySession play{player, level, sounds}; // the player's movement, its run and its sounds
    TileRenderer tiles;
    LevelPicture zoomedOutPicture; // the tiles at zooms 1/2 and 1/4, drawn once and copied
    OverviewPicture overviewPicture{sky}; // the level a pixel or less a cell, for the overview and far out
    bool ourTileset = false; // the tileset is our own, whose pictures have names
    EditorOverlay overlay;  // the grid and the outline of what a click changes
    PanelGestures panels;   // the mouse on the palette and the overview
    Settings settings;
    bool settingsRead = false;
    bool edited = false;     // the level changed since the start, saved or not
    std::string shownTitle;  // the window's title as last set
    sf::Vector2u openedSize; // the window's size as opened, to tell whether it has been resized
    float strokeZoom = 1;   // the zoom the editor's stroke was last handed cells at
    std::optional<sf::Vector2i> middlePress; // where a middle click began, until it moves

    AnswerToast toast; // the lines said lately
    std::string tilesetLoaded; // the tileset's name as the picture was last read by it
    bool keepTileset = false;  // while Save As names it for the new file
    std::string startNote;
    int startNoteUpdates = 0; // the status line shows the start's note for this many more updates

    bool inputSinceDraw = false; // a press, the wheel or a drag of the view since the last frame

    DialogLayer dialogLayer; // ImGui, for the dialogs' widgets
    LevelDialogs dialogs;

    std::optional<LevelPlaces> levelPlaces; // a game of levels; nothing for a game on one level
    LevelSet levelSet;
    std::optional<LevelSelect> select;
    std::optional<std::size_t> playing; // the set's level played, if it is one
    std::string recordsFolder;

    BackgroundSearch routeSearch; // last: it ends before what it was started from goes
    std::uint64_t revisionSearched = 0; // the document's when the search started
    bool searchKeyHeld = false; // its key's own repeats neither stop nor start a search
};
