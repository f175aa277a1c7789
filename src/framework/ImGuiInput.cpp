#include "framework/ImGuiInput.h"

#include <imgui.h>

#include <cfloat>
#include <set>
#include <utility>

namespace {
using Key = sf::Keyboard;

// ImGui's three buttons, in its order; another button is no ImGui's.
int buttonIndex(sf::Mouse::Button button)
{
    switch (button) {
    case sf::Mouse::Left: return 0;
    case sf::Mouse::Right: return 1;
    case sf::Mouse::Middle: return 2;
    default: return -1;
    }
}

bool isKeyOfImGui(Key::Key code)
{
    return code >= 0 && code < static_cast<int>(sizeof(ImGuiIO::KeysDown) / sizeof(bool));
}
}

void ImGuiInput::mapKeys(ImGuiIO& io)
{
    const std::pair<ImGuiKey_, Key::Key> keys[] = {
        {ImGuiKey_Tab, Key::Tab},
        {ImGuiKey_LeftArrow, Key::Left},
        {ImGuiKey_RightArrow, Key::Right},
        {ImGuiKey_UpArrow, Key::Up},
        {ImGuiKey_DownArrow, Key::Down},
        {ImGuiKey_PageUp, Key::PageUp},
        {ImGuiKey_PageDown, Key::PageDown},
        {ImGuiKey_Home, Key::Home},
        {ImGuiKey_End, Key::End},
        {ImGuiKey_Insert, Key::Insert},
        {ImGuiKey_Delete, Key::Delete},
        {ImGuiKey_Backspace, Key::Backspace},
        {ImGuiKey_Space, Key::Space},
        {ImGuiKey_Enter, Key::Enter},
        {ImGuiKey_Escape, Key::Escape},
        {ImGuiKey_A, Key::A},
        {ImGuiKey_C, Key::C},
        {ImGuiKey_V, Key::V},
        {ImGuiKey_X, Key::X},
        {ImGuiKey_Y, Key::Y},
        {ImGuiKey_Z, Key::Z},
    };
    for (const auto& [imgui, sfml] : keys)
        io.KeyMap[imgui] = sfml;
    // SFML gives the keypad's Enter no code of its own.
    io.KeyMap[ImGuiKey_KeyPadEnter] = -1;
}

void ImGuiInput::release(ImGuiIO& io)
{
    for (bool& key : io.KeysDown)
        key = false;
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    for (bool& button : io.MouseDown)
        button = false;
}

std::deque<sf::Event> ImGuiInput::takeWaiting()
{
    return std::exchange(queue, {});
}

void ImGuiInput::feed(const sf::Event& event)
{
    queue.push_back(event);
}

void ImGuiInput::applyTo(ImGuiIO& io)
{
    std::set<int> buttonsChanged;
    std::set<int> keysChanged;
    // A key press has a frame without other keys: a widget that a key gives
    // the keys to (Tab to the next field) takes them a frame later, and
    // the text typed after the key must go there, not into the field before.
    bool keyApplied = false;
    while (!queue.empty()) {
        const sf::Event& event = queue.front();
        switch (event.type) {
        case sf::Event::MouseMoved:
            io.MousePos = ImVec2(static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y));
            break;
        case sf::Event::MouseLeft:
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            break;
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased: {
            const int button = buttonIndex(event.mouseButton.button);
            if (button < 0)
                break;
            const bool down = event.type == sf::Event::MouseButtonPressed;
            if (io.MouseDown[button] != down && !buttonsChanged.insert(button).second)
                return;
            io.MouseDown[button] = down;
            // A click lands where it was made, whatever moves came before it.
            io.MousePos = ImVec2(static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y));
            break;
        }
        case sf::Event::MouseWheelScrolled:
            if (event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel)
                io.MouseWheel += event.mouseWheelScroll.delta;
            else
                io.MouseWheelH += event.mouseWheelScroll.delta;
            break;
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased: {
            const Key::Key code = event.key.code;
            const bool down = event.type == sf::Event::KeyPressed;
            if (down && keyApplied)
                return;
            keyApplied = true;
            if (isKeyOfImGui(code)) {
                // A press of a key that is down already is a new press all
                // the same: SFML takes a release followed at once by a press
                // of the same key for the keyboard's repeat and drops the
                // release, as a quick "tt" or two Tabs sent together come.
                // ImGui sees a press only after a frame without the key.
                if (down && io.KeysDown[code]) {
                    io.KeysDown[code] = false;
                    keysChanged.insert(code);
                    return;
                }
                if (io.KeysDown[code] != down && !keysChanged.insert(code).second)
                    return;
                io.KeysDown[code] = down;
            }
            io.KeyCtrl = event.key.control;
            io.KeyShift = event.key.shift;
            io.KeyAlt = event.key.alt;
            io.KeySuper = event.key.system;
            break;
        }
        case sf::Event::TextEntered:
            // Control characters come as keys; ImGui takes printable text only.
            if (event.text.unicode >= 0x20 && event.text.unicode != 0x7f)
                io.AddInputCharacter(event.text.unicode);
            break;
        case sf::Event::GainedFocus:
            io.AddFocusEvent(true);
            break;
        case sf::Event::LostFocus:
            io.AddFocusEvent(false);
            break;
        default:
            break;
        }
        queue.pop_front();
    }
}
