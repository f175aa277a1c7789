#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <string>
#include <vector>

// Which key presses run an action: one of its keys, with Control and Shift
// held, not held, or either, as it asks. Other modifiers are not looked at.
struct KeyChord {
    enum class Held { Either, Yes, No };

    std::vector<sf::Keyboard::Key> keys; // none: the action is no key press
    Held control = Held::Either;
    Held shift = Held::Either;

    bool matches(const sf::Event::KeyEvent& key) const
    {
        const auto agrees = [](Held held, bool down) { return held == Held::Either || (held == Held::Yes) == down; };
        return std::find(keys.begin(), keys.end(), key.code) != keys.end() && agrees(control, key.control)
            && agrees(shift, key.shift);
    }
};

// What every action is, whoever owns it: its keys or gesture as the usage,
// the README and the manual name them, what it does, its line in the
// palette's legend (none for most), and which presses run it.
struct ActionRow {
    std::string keys;
    std::string what;
    std::string paletteLabel = "";
    KeyChord chord = {};
    // Its line in the menu (F10); empty for most, which are not there.
    std::string menuItem = "";

    // The press its chord names first, as the menu presses it.
    sf::Event::KeyEvent press() const
    {
        sf::Event::KeyEvent key{};
        key.code = chord.keys.empty() ? sf::Keyboard::Unknown : chord.keys.front();
        key.control = chord.control == KeyChord::Held::Yes;
        key.shift = chord.shift == KeyChord::Held::Yes;
        return key;
    }
};

// One control of a game and all there is to it, in one entry: how it is
// told and pressed, what it does to its owner then, and whether the
// palette's legend marks it as on. A gesture or a held key is an action
// without a chord or a handler: it is told, and runs elsewhere.
template <typename Owner>
struct Action : ActionRow {
    // False when the press is not for it after all (an arrow with the
    // palette closed): the actions after it may take it.
    bool (*handler)(Owner& owner, const sf::Event::KeyEvent& key) = nullptr;
    bool (*shownOn)(const Owner& owner) = nullptr;
};

// Runs the first action whose chord matches the press and that takes it;
// false when none did.
template <typename Owner>
bool dispatch(const std::vector<Action<Owner>>& actions, Owner& owner, const sf::Event::KeyEvent& key)
{
    for (const Action<Owner>& action : actions)
        if (action.handler && action.chord.matches(key) && action.handler(owner, key))
            return true;
    return false;
}
