#pragma once

// An editor session on a document of its own, driven as the game drives it:
// the window's events and keys, and the mouse by cell, update by update.

#include "doubles/FakeClipboard.h"
#include "doubles/FakeInput.h"
#include "editor/CellPointer.h"
#include "editor/EditorSession.h"
#include "editor/LetterGrid.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The mouse as a test sets it: the buttons down, the cell under the cursor, Shift.
struct TestPointer : CellPointer {
    bool isDown(sf::Mouse::Button button) const override
    {
        return button == sf::Mouse::Left ? left : button == sf::Mouse::Right && right;
    }
    std::optional<sf::Vector2i> cell() const override { return at; }
    bool shift() const override { return shiftHeld; }

    bool left = false;
    bool right = false;
    std::optional<sf::Vector2i> at;
    bool shiftHeld = false;
};

struct SessionDriver {
    // The level of these letters in place, as if read.
    void start(const std::vector<std::string>& rows)
    {
        document.replace(letters::levelOf(rows));
        out.str("");
    }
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
    std::vector<std::string> rows() const { return letters::rowsOf(level); }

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
    std::string click(sf::Vector2i cell) { return drag(sf::Mouse::Left, {cell}); }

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

    // The level is `after`, made from `before` by one step that undo and redo take exactly.
    void expectOneStep(const std::vector<std::string>& before, const std::vector<std::string>& after)
    {
        EXPECT_EQ(rows(), after);
        EXPECT_EQ(document.history().undoableSteps(), 1u);
        document.undo();
        EXPECT_EQ(rows(), before);
        document.redo();
        EXPECT_EQ(rows(), after);
        out.str("");
    }

    std::string printed()
    {
        const std::string text = out.str();
        out.str("");
        return text;
    }

    std::ostringstream out;
    Level level;
    LevelDocument document{level, out};
    FakeClipboard clipboard;
    EditorSession session{document, clipboard};
    TestPointer mouse;
};
