#pragma once

#include "audio/SoundEffects.h"
#include "editor/Brush.h"
#include "editor/EditorTools.h"
#include "editor/LevelDocument.h"
#include "editor/LevelListener.h"
#include "editor/ToolPreview.h"
#include "framework/CommandLine.h"
#include "framework/Game.h"
#include "game/BitmapText.h"
#include "game/Camera.h"
#include "game/EditorOverlay.h"
#include "game/GameFiles.h"
#include "game/LevelPicture.h"
#include "game/MouseStroke.h"
#include "game/Palette.h"
#include "game/RegionCommands.h"
#include "game/Settings.h"
#include "game/StatusLine.h"
#include "game/SystemClipboard.h"
#include "game/TileRenderer.h"
#include "level/Level.h"
#include "objects/Player.h"
#include "run/LevelRun.h"
#include "run/PlaySession.h"
#include "recovery/RecoveryKeeper.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <optional>

// The game: a level to play in and edit, its tileset, and the player. It
// holds the scene and wires the input to the editor's document and tools.
class MyGame : public Game, private LevelListener {
public:
    MyGame();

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

    const Level& level() const { return document.level(); }

    // Keeps the best runs in files of this folder, from one start to the next.
    void keepRecordsIn(const std::string& folder);
    // Opens the audio device (in the background) and plays the effects from then on.
    void startSound(bool muted);
    const LevelRun& levelRun() const { return play.run(); }
    const SoundEffects& sound() const { return sounds; }

    GameFiles files; // the level file, its tileset and the player's picture
    LevelDocument document; // the level and its history: every edit goes through it
    sf::Texture tileset;
    float scrollX = 0; // left edge of the tile sliding along the top
    sf::Sprite tileSprite;
    Player player;
    Camera camera; // what part of a level larger than the window shows
    Brush brush;   // what the left button paints
    bool paletteOpen = false;
    BitmapText font; // the palette's and the status line's text
    // What to do at the start with unsaved edits an earlier run kept.
    CommandLine::Kept keptAtStart = CommandLine::Kept::Offer;

    // Ends the run, after the loop: unsaved edits stay kept (and a line says
    // where), a level as it was read leaves nothing behind.
    void finishRun();

    // The palette's layout in the window, and what the status line says now.
    Palette palette() const;
    StatusLine statusLine() const;
    bool showsGrid() const { return settings.showGrid; }
    EditorTools::LeftTool leftTool() const { return tools.leftTool(); }
    const std::optional<CellRect>& selection() const { return tools.selection(); }
    // Copies and pastes go through `clipboard` from now on (tests give their own).
    void useClipboard(DesktopClipboard& clipboard) { regions.useClipboard(clipboard); }
    bool pasting() const { return regions.pasting(); }
    // Whether the last zoomed-out frame drew the kept picture anew.
    bool lastFrameRedrewPicture() const { return zoomedOut.lastDrawRedrew(); }

private:
    // The level's changes, as the document tells them.
    void levelResized(sf::Vector2i size, sf::Vector2i shift) override;
    void levelReplaced(sf::Vector2i size) override;
    void levelLoaded(sf::Vector2i size) override;

    // The brush's kinds, G and Control+G, Tab, Escape and, in the palette,
    // the arrows; false for any other key.
    bool handleEditorKey(const sf::Event::KeyEvent& key);
    // Moves the view by whole cells (arrows in the palette).
    void panView(sf::Vector2i cells);
    // A middle click that did not move: the cell's picture and kind become the brush.
    void pickAt(sf::Vector2i windowPixel);

    // Hands the mouse to the editor's tools while a button is held.
    void editWithMouse();
    // The level cell under a window pixel, through the camera; nothing off the window.
    std::optional<sf::Vector2i> cellUnder(sf::Vector2i windowPixel) const;
    // What the left button would change under the cursor, when that shows:
    // a reference to the kept outline, so a frame copies no fill's region.
    const ToolPreview& preview();
    static bool shiftHeld();

    // What the start does with kept edits, and the keeping of this run's.
    void startKeepingEdits();
    // The line of edits that could not be kept, and why.
    void sayNotKept(const std::string& why);
    // The level's name as the command line gave it, and the command that opens it again.
    std::string levelName() const;
    std::string command(const std::string& option) const;

    // The sound of an edit made since the level's revision `before`.
    void soundOfEdit(std::uint64_t before);
    void moveCamera();

    SoundEffects sounds;
    PlaySession play{player, document.levelItself(), sounds}; // the player's movement, its run and its sounds
    bool strokeErases = false; // what the edit of the stroke held last does, for its sound
    MouseStroke stroke;     // the buttons the editor acts on
    EditorTools tools;      // what the buttons do
    TileRenderer tiles;
    LevelPicture zoomedOut; // the tiles at zooms below 1, drawn once and copied
    EditorOverlay overlay;  // the grid and the outline of what a click changes
    SystemClipboard systemClipboard;
    RegionCommands regions{systemClipboard}; // copy, cut, paste and delete of the selection
    Settings settings;
    float strokeZoom = 1;   // the zoom the stroke's last cell was seen at
    std::optional<sf::Vector2i> middlePress; // where a middle click began, until it moves

    // The last fill outline, kept while nothing it depends on changes: a
    // fill's region costs a walk over its cells.
    struct PreviewKey {
        sf::Vector2i cell;
        std::uint64_t revision = 0;
        CellRect visible;
        bool shift = false;
        EditorTools::LeftTool tool = EditorTools::LeftTool::Brush;
        Brush brush;
        bool operator==(const PreviewKey& other) const;
    };
    std::optional<PreviewKey> previewKey;
    ToolPreview lastPreview;
    ToolPreview livePreview; // the outline made anew each frame, kept apart from the cached one

    // Declared after the document, so it stops listening before the document goes.
    std::optional<RecoveryKeeper> keeper;
    int noticeUpdates = 0; // the status line says edits are kept for this many more updates

    bool inputSinceDraw = false; // a press, the wheel or a drag of the view since the last frame
};
