#pragma once

#include "game/MyGame.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

// MyGame with the loop's fields opened up, so a test can set the frame rate
// and draw into or open the window without running the loop.
class TestGame : public MyGame {
public:
    using Game::fps;
    using Game::window;
};

// SFML creates its shared GL context as soon as a texture or a window object
// exists, and aborts the process when there is no X display to create it on.
// MyGame holds both, so even the tests that never draw need a display (Xvfb).
inline bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Runs each test in a fresh folder as the working directory, since the game
// reads and writes "Test.txt" there, and builds the game only once there is a
// display to build it on.
class GameInTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "needs an X display: run under xvfb-run";
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        game.emplace();
    }

    void TearDown() override
    {
        game.reset();
        if (!previousDir.empty())
            std::filesystem::current_path(previousDir);
    }

    TempDir dir;
    std::filesystem::path previousDir;
    std::optional<TestGame> game;
};
