#pragma once

#include <SFML/Window/WindowHandle.hpp>

// How a window manager reads the position the game asks for. By default
// (north-west gravity) it puts the corner of its frame there, which pushes
// the game's picture right and down by the frame's border and title bar, so
// a centred position left the picture twenty pixels low under openbox.
// Static gravity makes it put the window's own inside there, as a bare X
// server does.
class WindowAnchor {
public:
    // Adds static gravity to the window's size hints, keeping the others;
    // false when X could not be reached. Done before the window is moved, so
    // that the window manager knows it when the move comes.
    static bool anchorInside(sf::WindowHandle window);
};
