#pragma once

// An editor session on a document of its own, driven as the game drives it:
// the window's events and keys, and the mouse by cell, update by update.

#include "doubles/FakeClipboard.h"
#include "doubles/FakeInput.h"
#include "doubles/FakePointer.h"
#include "editor/DocumentDriver.h"
#include "editor/EditorSession.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

// The mouse as a test sets it.
using TestPointer = FakePointer;

struct SessionDriver : DocumentDriver {
    // The level changed as a level file read at the start would have it,
    // past the history (which starts afresh).
    template <typename Change>
    void setUpLevel(Change change)
    {
        Level changed = level;
        change(changed);
        document.replace(std::move(changed));
        out.str("");
    }
    // A key press as the window receives it; what the editor printed.
    std::string press(const sf::Event::KeyEvent& key)
    {
        session.handleKey(key);
        return printed();
    }
    std::string press(const sf::Event& event) { return press(event.key); }
    // The button goes down over the window, which receives the press.
    void pressButton(sf::Mouse::Button button)
    {
        (button == sf::Mouse::Left ? mouse.left : mouse.right) = true;
        session.handleEvent(buttonPress(button));
    }
    void release(sf::Mouse::Button button) { (button == sf::Mouse::Left ? mouse.left : mouse.right) = false; }
    std::string updateOnce()
    {
        session.update(mouse);
        return printed();
    }

    // A press at the first cell, an update at each, and the release; what it printed.
    std::string drag(sf::Mouse::Button button, const std::vector<sf::Vector2i>& path)
    {
        mouse.at = path.front();
        pressButton(button);
        std::string lines;
        for (const sf::Vector2i& cell : path) {
            mouse.at = cell;
            lines += updateOnce();
        }
        release(button);
        lines += updateOnce();
        return lines;
    }
    std::string drag(const std::vector<sf::Vector2i>& path) { return drag(sf::Mouse::Left, path); }

    // Updates until the paste's answer has come.
    std::string updateWhilePasting()
    {
        std::string lines;
        while (session.pasting()) {
            lines += updateOnce();
            std::this_thread::yield();
        }
        return lines;
    }

    FakeClipboard clipboard;
    EditorSession session{document, clipboard};
    TestPointer mouse;
};
