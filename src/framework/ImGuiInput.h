#pragma once

#include <SFML/Window/Event.hpp>

#include <deque>

struct ImGuiIO;

// SFML's window events as Dear ImGui's input: keys (by SFML's key codes,
// which the key map names), typed text, the mouse's position, buttons and
// wheel, and the focus. ImGui reads the buttons and keys as they stand at
// each frame, so a press and its release that arrive together (a tap, as
// xdotool's click sends it) would cancel out unseen: the events wait in a
// queue, and a frame takes them only up to the second change of one button
// or key, and a key press only in a frame of its own, the rest being the
// next frame's; a press of a key held already comes after a frame without it.
class ImGuiInput {
public:
    // Names SFML's key codes for the keys ImGui acts on itself (Tab, the
    // arrows, Enter, Escape, the editing keys).
    static void mapKeys(ImGuiIO& io);

    void feed(const sf::Event& event);
    // Hands `io` the events of one frame.
    void applyTo(ImGuiIO& io);
    // Events wait for a later frame: the picture still changes without new input.
    bool pending() const { return !queue.empty(); }
    // Drops the events on their way.
    void clear() { queue.clear(); }
    // The events no frame has taken yet, which are no longer ImGui's.
    std::deque<sf::Event> takeWaiting();
    // Lets go of every button and key in `io`: ImGui hears no release of
    // those held when its widgets stop taking the input.
    static void release(ImGuiIO& io);

private:
    std::deque<sf::Event> queue;
};
