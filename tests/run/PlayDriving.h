#pragma once

// Play driven as a user drives it, the same for the whole game and for its
// play session alone. What is driven (`on`) has `step()` (one update of the
// game, returning what it printed), `backToStart()` (R), its `player` and
// its `run()`.

#include "audio/SoundEffects.h"
#include "doubles/FakeInput.h"
#include "level/Level.h"
#include "objects/Player.h"
#include "run/LevelRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Ground along row 10 (the player stands at y 304), a flag on it in column 12.
constexpr int flagColumn = 12;
inline void makeRunLevel(Level& level)
{
    level.newLevel(20, 15);
    for (int x = 0; x < 20; ++x)
        level.setBlock(x, 10, LevelBlock("Ground", 1, 0, true, false));
    level.setBlock(flagColumn, 9, LevelBlock("Flag", 5, 2, false, false));
}

// Updates with no key held until the player stands on the ground (R
// leaves its last contacts: the first update finds it in the air).
template <typename Driven>
void standStill(FakeInput& input, Driven& on)
{
    input.releaseAllKeys();
    on.step();
    for (int i = 0; i < 200 && !on.player.isOnGround(); ++i)
        on.step();
    ASSERT_EQ(on.player.getPosition().y, 304.f);
}

// Holds the key until the game prints a line; that line, and the updates
// it took in `updates`.
template <typename Driven>
std::string holdUntilLine(FakeInput& input, Driven& on, sf::Keyboard::Key key, int& updates, int limit = 600)
{
    input.press(key);
    std::string said;
    for (updates = 1; updates <= limit; ++updates)
        if (!(said = on.step()).empty())
            break;
    input.release(key);
    return said;
}

// A run on the level as it is: back to the start, standing, then Down for
// one update (it starts the run and moves nothing), `delay` updates more,
// and Right to the goal. Returns the line without its end.
template <typename Driven>
std::string runWithDelay(FakeInput& input, Driven& on, int delay)
{
    on.backToStart();
    standStill(input, on);
    input.press(sf::Keyboard::Down);
    on.step();
    input.release(sf::Keyboard::Down);
    EXPECT_EQ(on.run().state(), LevelRun::State::Running);
    for (int i = 0; i < delay; ++i)
        on.step();
    int updates = 0;
    std::string line = holdUntilLine(input, on, sf::Keyboard::Right, updates);
    EXPECT_EQ(on.run().state(), LevelRun::State::Finished);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// The effects asked for, with their counts; every other effect: none.
inline void expectAsked(const SoundEffects& sounds, const std::vector<std::pair<SoundEffect, int>>& asked)
{
    for (std::size_t effect = 0; effect < soundEffectCount; ++effect) {
        int expected = 0;
        for (const auto& [which, count] : asked)
            if (static_cast<std::size_t>(which) == effect)
                expected = count;
        EXPECT_EQ(sounds.asked(static_cast<SoundEffect>(effect)), expected) << soundEffectFiles[effect];
    }
}
