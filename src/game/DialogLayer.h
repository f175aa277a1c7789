#pragma once

#include "framework/ImGuiInput.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>

#include <deque>
#include <functional>

struct ImGuiContext;

// Dear ImGui in the game's window, for the widgets of its dialogs, its menu
// and its panels: a context of its own, the window's events mapped into it
// (ImGuiInput), its text in the game's pixel font, drawn by ImGui's OpenGL 2
// renderer between SFML's own drawing, with SFML's GL state put aside and
// back. The dialogs only build widgets; they never see SFML's events.
class DialogLayer {
public:
    // Twice the font's pixels, as the status line draws it in a wide window.
    static constexpr int fontScale = 2;

    DialogLayer();
    ~DialogLayer();
    DialogLayer(const DialogLayer&) = delete;
    DialogLayer& operator=(const DialogLayer&) = delete;

    // The widgets' text from the pixel font's glyph picture (BitmapText's
    // layout); without it they have no text.
    void useFont(const sf::Image& glyphs);
    // Whether it has a font to draw its widgets' text with: without one a
    // dialog would take the input unseen.
    bool ready() const { return glyphs.getSize().x > 0; }
    void handleEvent(const sf::Event& event);
    // Whether a frame now would show anything the last did not: input waits
    // for it, the widgets are still settling after input (a popup opens, a
    // window takes its size, a frame after the input), or a text field's
    // caret blinks on or off.
    bool wantsFrame() const;
    // Whether a text field's caret blinks (one is being edited).
    bool caretBlinks() const { return caretDue < noChange; }
    // One frame of the widgets that `build` makes, drawn over the window's
    // picture; without `takeInput` the input waits for a later frame.
    void draw(sf::RenderWindow& window, const std::function<void()>& build, bool takeInput = true);
    // Hidden: input on its way is dropped, and the next frame starts at rest.
    void hide();
    // Its dialog closed by its own widgets: the input that came after the
    // closing key or click is the game's again, handed back in order, and
    // the keys and buttons held go up for the next dialog.
    std::deque<sf::Event> giveBack();

private:
    static constexpr float noChange = 1e9f; // a caret's change never due
    // Seconds from the last frame until the caret of the text field being
    // edited blinks; a large number when none is edited.
    float caretChange() const;
    // Lets go of the keys and buttons ImGui holds down.
    void letGo();

    ImGuiContext* context = nullptr;
    ImGuiInput input;
    sf::Texture glyphs; // the font's glyphs and a white corner for the shapes
    bool rendererReady = false;
    sf::Clock sinceFrame;
    int settlingFrames = 0;
    float caretDue = 0; // seconds after the last frame at which the caret changes
};
