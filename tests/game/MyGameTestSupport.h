#pragma once

#include "game/MyGame.h"
#include "doubles/FakeInput.h"
#include "support/PixelChecks.h"
#include "support/TestHelpers.h"

#include <SFML/Window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

// MyGame with the loop's fields opened up, so a test can set the frame rate
// and draw into or open the window without running the loop.
class TestGame : public MyGame {
public:
    using Game::fps;
    using Game::window;
};

// Changes the game's level the way a level file read at the start would
// have it, past the editor's history (which starts afresh).
template <typename Change>
void setUpLevel(MyGame& game, Change change)
{
    Level level = game.level;
    change(level);
    game.document.replace(std::move(level));
}

// Presses a mouse button as a user does in the focused window: the window
// receives the press, and the button stays down until the test releases it.
inline void pressButton(MyGame& game, FakeInput& input, sf::Mouse::Button button)
{
    input.press(button);
    game.handleEvent(buttonPress(button));
}

// Runs each test in a fresh folder as the working directory, since the game
// reads and writes "Test.txt" there.
class GameInTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }

    void TearDown() override
    {
        std::filesystem::current_path(previousDir);
    }

    // The game's start, quiet about the player picture that the test folder lacks.
    void initializeQuietly()
    {
        ::testing::internal::CaptureStdout();
        game.initialize();
        ::testing::internal::GetCapturedStdout();
    }

    // An event or an update as the game's loop gives it; what the game
    // printed, kept off the test's own output.
    std::string handle(const sf::Event& event)
    {
        ::testing::internal::CaptureStdout();
        game.handleEvent(event);
        return ::testing::internal::GetCapturedStdout();
    }

    std::string updateOnce()
    {
        ::testing::internal::CaptureStdout();
        game.update();
        return ::testing::internal::GetCapturedStdout();
    }

    TempDir dir;
    std::filesystem::path previousDir;
    TestGame game;
};

// The game in a window of its own size, for the tests that read what a frame
// shows (so they need a display). A fixture's own set-up calls this one under
// ASSERT_NO_FATAL_FAILURE, so that it stops where no window could be opened.
class GameInWindow : public GameInTempDir {
protected:
    void SetUp() override
    {
        GameInTempDir::SetUp();
        game.window.create(sf::VideoMode(640, 480, 32), "Quillhop", sf::Style::Close);
        ASSERT_TRUE(game.window.isOpen());
    }

    void TearDown() override
    {
        game.window.close();
        GameInTempDir::TearDown();
    }

    sf::Image frame()
    {
        game.draw();
        return windowContents(game.window);
    }
};
