#pragma once

#include "framework/Action.h"

#include <SFML/Window/Event.hpp>

#include <string>
#include <vector>

class EditorSession;
class MyGame;

// Every key and gesture of the game, in the order the usage, the palette's
// legend, the README and the manual list them: the game's own actions
// (playing, the grid, the view, saving, the commands) and, each group in
// its place, the editor's. The usage text that --help prints is made from
// it, the palette's legend takes its lines and what it marks as on from it,
// and a test checks the README's table and the manual's controls against
// every column of it.
struct Control : ActionRow {
    // The entry it is: the game's own or the editor's.
    const Action<MyGame>* ofGame = nullptr;
    const Action<EditorSession>* ofEditor = nullptr;

    // Whether the palette's legend marks it as on.
    bool shownOn(const MyGame& game) const;

    static const std::vector<Control>& all();
    // The table as the usage text's lines, the keys in a column of their own.
    static std::string usageText();
    // A key press the game's own actions take; false for any other.
    static bool dispatch(MyGame& game, const sf::Event::KeyEvent& key);

private:
    enum class GameGroup { Playing, Grid, View, Saving, Commands };
    static const std::vector<Action<MyGame>>& actions(GameGroup group);
};
