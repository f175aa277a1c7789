/*
 * Holds the table of the game's controls, each row joining a help text with, where it has them, a
 * key, the function the key runs and a function that reads an on/off state. Key presses go through
 * dispatch, which searches the game's own groups. Separately, all() joins those groups with the
 * editor's into one list, and usageText prints that list as help. The joined rows keep pointers
 * into the group tables, so those tables must stay in place for as long as the list is used.
 */
#include "game/Controls.h"

#include "editor/EditorSession.h"
#include "game/BitmapText.h"
#include "game/MyGame.h"

#include <iostream>

namespace {
using Key = sf::Keyboard;
using Held = KeyChord::Held;
using GameAction = Action<MyGame>;

}

// The first call builds all five tables, whichever group it asks for, and they stay until the
// program ends. That is what lets all() keep the addresses of their elements.
const std::vector<Action<MyGame>>& Control::actions(GameGroup group)
{
    // These rows are text alone, with neither key nor function: they put the controls into the
    // help, and the table does not act on them.
    static const std::vector<GameAction> playing = {
        {{"Left, Right", "run"}},
        {{"Space", "jump; once more in the air for an air jump with a spin"}},
        {{"Down", "drop through the one-way platform you stand on"}},
    };
    // The first function changes the state and the second reads it back; Control::shownOn calls
    // the second. A row with such a state needs both.
    static const std::vector<GameAction> grid = {
        {{"Control+G", "show the grid and the outline of what a click would change (kept for the next start)",
             "Ctrl+G grid", {{Key::G}, Held::Yes}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.toggleGrid();
                return true;
            },
            [](const MyGame& game) { return game.showsGrid(); }},
    };
    // Plain O here carries Held::No, and Control+O among the saving rows Held::Yes. Only that
    // tells the two apart, so a new chord on a letter already in use needs its Held values set
    // with the same care. The arrow row hands back panView's own answer, while the other functions
    // here return true whatever happens.
    static const std::vector<GameAction> view = {
        {{"arrows in the palette", "pan the view a cell at a time", "", {{Key::Right, Key::Left, Key::Down, Key::Up}, Held::No}},
            [](MyGame& game, const sf::Event::KeyEvent& key) { return game.panView(key); }},
        {{"middle mouse button dragged", "pan the view"}},
        {{"mouse wheel", "zoom around the cursor (2, 1, 1/2, 1/4 and on to 1/1024)"}},
        {{"Left, Right, Down or Space after a pan or zoom", "the view follows the player again"}},
        {{"Home", "fit the whole level in the window, at the largest zoom it fits at", "", {{Key::Home}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.fitLevel();
                return true;
            }},
        {{"O", "the overview of the whole level on or off (kept for the next start); a click on it moves the view there",
             "", {{Key::O}, Held::No}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.toggleOverview();
                return true;
            },
            [](const MyGame& game) { return game.showsOverview(); }},
        {{"F11", "full screen on or off", "", {{Key::F11}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.toggleFullScreen();
                return true;
            }},
    };
    // Control+S and Control+Shift+S share Key::S and differ only in the second Held value. Leaving
    // it out of the first row would remove what separates saving from saving under another name.
    static const std::vector<GameAction> saving = {
        {{"Control+S", "save the level", "", {{Key::S}, Held::Yes, Held::No}, "Save"},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.save();
                return true;
            }},
        {{"Control+Shift+S", "save the level as another file: a folder (the level's own first) and a name", "",
             {{Key::S}, Held::Yes, Held::Yes}, "Save as..."},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.showSaveAs();
                return true;
            }},
        {{"Control+O", "open another level: from this folder, your levels or the bundled ones, or a path", "",
             {{Key::O}, Held::Yes}, "Open..."},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.showOpen();
                return true;
            }},
        {{"Control+L", "make a new level: its size, tileset, folder and name", "", {{Key::L}, Held::Yes},
             "New level..."},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.showNewLevel();
                return true;
            }},
        {{"Control+I", "the level's properties: its info line and tileset", "", {{Key::I}, Held::Yes},
             "Properties..."},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.showProperties();
                return true;
            }},
        {{"F10", "the menu of the level's commands", "F10 menu", {{Key::F10}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.showMenu();
                return true;
            }},
    };
    // The U row has no key and no function, so it only describes the control.
    static const std::vector<GameAction> commands = {
        {{"R", "put the player back at the start", "", {{Key::R}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.play.putPlayerAtStart();
                return true;
            }},
        {{"Y", "single-step mode on or off", "", {{Key::Y}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.player.stepMode = !game.player.stepMode;
                return true;
            }},
        {{"U", "in single-step mode, advance the player one frame"}},
        {{"F", "print the frame rate", "", {{Key::F}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                std::cout << "Running at " << game.fps << "fps" << std::endl;
                return true;
            }},
        {{"M", "sound off or on", "", {{Key::M}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.sounds.setMuted(!game.sounds.muted());
                return true;
            }},
        {{"H", "hide or show the ghost of the best run", "", {{Key::H}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                game.play.run().toggleGhost();
                return true;
            }},
        {{"F5", "look for a run from the start to the flag beside the game, shown as a ghost once found; F5 again stops it",
             "", {{MyGame::routeSearchKey}}},
            [](MyGame& game, const sf::Event::KeyEvent&) {
                // The key comes from MyGame::routeSearchKey, but the help text spells out F5
                // twice; a change of the constant has to be carried into that text by hand.
                game.searchRoute();
                return true;
            }},
    };
    // Without a default label, compilers that warn about unhandled enumerators can point out a new
    // group. The return below serves a value outside the enumeration.
    switch (group) {
    case GameGroup::Playing: return playing;
    case GameGroup::Grid: return grid;
    case GameGroup::View: return view;
    case GameGroup::Saving: return saving;
    case GameGroup::Commands: return commands;
    }
    return commands;
}

const std::vector<Control>& Control::all()
{
    // The lambda runs once, at the first call; later calls return the same finished list.
    static const std::vector<Control> controls = [] {
        using Editor = EditorSession::ActionGroup;
        std::vector<Control> rows;
        const auto game = [&rows](GameGroup group) {
            // The loop variable has to be a reference: its address is stored, and that of a copy
            // would dangle after the loop step. Each row gets one pointer and a null for the
            // other, which is how shownOn tells whose row it is.
            for (const GameAction& action : actions(group))
                rows.push_back(Control{action, &action, nullptr});
        };
        const auto editor = [&rows](Editor group) {
            // Storing these addresses requires EditorSession::actions to return a vector that
            // outlives the list, as the game's own tables do.
            for (const Action<EditorSession>& action : EditorSession::actions(group))
                rows.push_back(Control{action, nullptr, &action});
        };
        // The order of these calls is the order of the help text. dispatch has a list of its own,
        // so moving a call here does not change which row a key reaches first.
        game(GameGroup::Playing);
        editor(Editor::Painting);
        game(GameGroup::Grid);
        editor(Editor::Palette);
        game(GameGroup::View);
        game(GameGroup::Saving);
        editor(Editor::Level);
        game(GameGroup::Commands);
        return rows;
    }();
    return controls;
}

bool Control::shownOn(const MyGame& game) const
{
    // A game row is settled here without asking the editor. A row that has no state function
    // counts as not shown, and testing for one first avoids calling an empty function.
    if (ofGame)
        return ofGame->shownOn && ofGame->shownOn(game);
    return ofEditor && ofEditor->shownOn && ofEditor->shownOn(game.editor);
}

bool Control::dispatch(MyGame& game, const sf::Event::KeyEvent& key)
{
    // Groups are tried in this order and the first that takes the key ends the search. False means
    // that no game row took it; the editor's rows are not tried here. The leading :: is needed
    // because a plain dispatch would find this member function instead of the free one.
    for (const GameGroup group : {GameGroup::Playing, GameGroup::Grid, GameGroup::View, GameGroup::Saving, GameGroup::Commands})
        if (::dispatch(actions(group), game, key))
            return true;
    return false;
}

std::string Control::usageText()
{
    // Keys of up to 20 characters get a column; longer ones a line of their own.
    constexpr std::size_t keyColumn = 21;
    constexpr std::size_t lineWidth = 79;
    // Two leading spaces and the key column make 23, which leaves 56 of the 79 characters for the
    // description.
    const std::string indent(2 + keyColumn, ' ');
    std::string text;
    for (const Control& control : all()) {
        std::vector<std::string> lines = BitmapText::wrapped(control.what, lineWidth - indent.size());
        // "Control+S" has 9 characters and is padded with 12 spaces; "arrows in the palette" has
        // 21 and goes on a line of its own. The strict comparison leaves at least one space after
        // the keys. front() is valid because wrapped returns at least one line.
        if (control.keys.size() < keyColumn) {
            text += "  " + control.keys + std::string(keyColumn - control.keys.size(), ' ') + lines.front() + "\n";
            // The first line already stands beside the keys, so it is taken out before the loop
            // below prints the rest. In the other branch all lines are still to come.
            lines.erase(lines.begin());
        } else {
            text += "  " + control.keys + "\n";
        }
        for (const std::string& line : lines)
            text += indent + line + "\n";
    }
    return text;
}
